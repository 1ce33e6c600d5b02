#pragma once

#include <chrono>

#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"

// Pauses for a worker that may be told to stop: taken in steps of at most step, and skipped once
// stopRequested is raised. The core's pauses (10 ms per candidate, 100 ms per data file) go
// through one, so a selection over thousands of candidates or a reload ends at once instead of
// holding up the next worker; a link's own waits go through SleepUnlessStopped.
class StopAwareSleeper final : public Sleeper {
  public:
    // Short by default, so that a stop raised during a 100 ms pause is noticed within it.
    static constexpr std::chrono::milliseconds kDefaultStep{20};

    StopAwareSleeper(Sleeper& inner, const LinkFlags& flags,
                     std::chrono::milliseconds step = kDefaultStep)
        : inner_(inner), flags_(flags), step_(step) {}

    void Sleep(std::chrono::milliseconds duration) override;
    // Returns false when the wait was cut short by a stop (or a stop was raised before it).
    bool SleepUnlessStopped(std::chrono::milliseconds duration);

  private:
    Sleeper& inner_;
    const LinkFlags& flags_;
    const std::chrono::milliseconds step_;
};
