#pragma once

#include <chrono>
#include <stop_token>

namespace lumeridan {

// Every pause of the program goes through a Sleeper, so that tests can record the pauses
// instead of waiting them out, and a stopping run can cut them short.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // A pause that a stop ends at once. Returns false when stop was requested before the pause
    // ended. Sleepers that do not really wait need not override it.
    virtual bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop);
};

// Sleeps for real; its stoppable pause wakes the moment a stop is requested.
Sleeper& RealSleeper();

// Returns at once: for headless runs that want results, not pacing.
Sleeper& NoSleeper();

// Another sleeper's pauses, each ended by one run's stop: the core's pauses (10 ms a candidate,
// 100 ms a data file) go through one, so a stopped run never holds up the next.
class StopBoundSleeper final : public Sleeper {
  public:
    StopBoundSleeper(Sleeper& inner, std::stop_token stop)
        : inner_(inner), stop_(std::move(stop)) {}
    void Sleep(std::chrono::milliseconds duration) override {
        inner_.SleepUnlessStopped(duration, stop_);
    }

  private:
    Sleeper& inner_;
    std::stop_token stop_;
};

}  // namespace lumeridan
