#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The stand-in program running as a child process, its output readable line by line. It inherits
// the environment, so the endpoint directory is whatever the test set.
class StandinProcess {
  public:
    explicit StandinProcess(const std::vector<std::string>& arguments);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line it printed, or nullopt when none came within timeout.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Whether it has ended (by itself, or by EndWith) within timeout.
    bool Exited(std::chrono::milliseconds timeout);
    // Sends it signal and waits until it has ended: SIGTERM lets it clean up, SIGKILL does not.
    void EndWith(int signal);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};
