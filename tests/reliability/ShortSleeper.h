#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/Sleeper.h"

// Real pauses, shortened (twenty times by default): workers, hand-overs and connection retries
// keep their real rhythm and interleavings, only faster. Stateless, so any thread may use it.
class ShortSleeper final : public Sleeper {
  public:
    explicit ShortSleeper(int divisor = 20) : divisor_(divisor) {}

    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(Shortened(duration));
    }
    bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, Shortened(duration), [] { return false; });
        return !stop.stop_requested();
    }

  private:
    std::chrono::microseconds Shortened(std::chrono::milliseconds duration) const {
        return std::chrono::duration_cast<std::chrono::microseconds>(duration) / divisor_;
    }

    int divisor_;
};
