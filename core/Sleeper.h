#pragma once

#include <chrono>

// Every pause of the program goes through a Sleeper, so that tests can record the pauses
// instead of waiting them out, and a stopping worker can cut them short.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Sleeps for real (std::this_thread::sleep_for).
Sleeper& RealSleeper();

// Returns at once: for headless runs that want results, not pacing.
Sleeper& NoSleeper();
