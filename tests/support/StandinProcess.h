#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program (a simulator stand-in, say) running as a child process, its standard output readable
// line by line; it inherits the test's environment and is stopped when the object goes away.
// POSIX systems only.
class StandinProcess {
  public:
    StandinProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line it printed, or nullopt when none came within timeout.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // The first line that starts with prefix, skipping the others; nothing after timeout.
    std::optional<std::string> WaitForLine(const std::string& prefix,
                                           std::chrono::milliseconds timeout);
    // Whether it has ended (by itself, or by EndWith) within timeout.
    bool Exited(std::chrono::milliseconds timeout);
    // Sends it signal and waits until it has ended: SIGTERM lets it clean up, SIGKILL does not.
    void EndWith(int signal);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};
