#pragma once

#include <chrono>
#include <thread>

#include "core/Sleeper.h"

namespace lumeridan {

// Real pauses, shortened (twenty times by default): workers, hand-overs and connection retries
// keep their real rhythm and interleavings, only faster. Stateless, so any thread may use it.
class ShortSleeper final : public Sleeper {
  public:
    explicit ShortSleeper(int divisor = 20) : divisor_(divisor) {}

    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(Shortened(duration));
    }
    bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override {
        return RealSleeper().SleepUnlessStopped(
            std::chrono::ceil<std::chrono::milliseconds>(Shortened(duration)), std::move(stop));
    }

  private:
    std::chrono::microseconds Shortened(std::chrono::milliseconds duration) const {
        return std::chrono::duration_cast<std::chrono::microseconds>(duration) / divisor_;
    }

    int divisor_;
};

}  // namespace lumeridan
