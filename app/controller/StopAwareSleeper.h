#pragma once

#include <chrono>

#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"

// The landmark core's pauses (10 ms per candidate, 100 ms per data file) for a worker that may be
// told to stop: once stopRequested is raised they are skipped, so a selection over thousands of
// candidates or a reload ends at once instead of holding up the next worker.
class StopAwareSleeper final : public Sleeper {
  public:
    StopAwareSleeper(Sleeper& inner, const LinkFlags& flags) : inner_(inner), flags_(flags) {}

    void Sleep(std::chrono::milliseconds duration) override;

  private:
    Sleeper& inner_;
    const LinkFlags& flags_;
};
