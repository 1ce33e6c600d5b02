#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// lumeridan-xplane-standin running as a child process, its output readable line by line; it is
// stopped when the object goes away.
class XPlaneStandinProcess {
  public:
    explicit XPlaneStandinProcess(const std::vector<std::string>& arguments);
    ~XPlaneStandinProcess();
    XPlaneStandinProcess(const XPlaneStandinProcess&) = delete;
    XPlaneStandinProcess& operator=(const XPlaneStandinProcess&) = delete;

    // The next line it printed, or nothing when none came within timeout.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // The first line that starts with prefix, skipping the others; nothing after timeout.
    std::optional<std::string> WaitForLine(const std::string& prefix,
                                           std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};
