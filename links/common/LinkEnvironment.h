#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "core/Announcer.h"
#include "core/FlightSample.h"
#include "core/Sleeper.h"
#include "links/common/LinkEvents.h"
#include "links/common/LinkFlags.h"

namespace lumeridan {

// What one link run works with. The program makes one for each run (app/process); tests build
// their own with a recording sleeper and a core or sample sink of their choosing.
struct LinkEnvironment {
    // The run's own stop: every wait of the run and of its link gives way to it.
    std::stop_token stop;
    LinkFlags& flags;
    Sleeper& sleeper;
    LinkEvents& events;
    // The core's sample step with the run's settings snapshot.
    std::function<std::optional<Announcement>(const FlightSample&)> processSample;
    // Why the core made no line of a sample, in the pilot's words ("Below 10000 ft"): what an ask
    // that met silence is told. Nothing is told while it is empty or gives an empty text.
    std::function<std::string(const FlightSample&)> silence{};
};

// Waits duration through the environment's sleeper, giving way at once to the run's stop.
// Returns false when the wait was cut short by a stop. The wait is taken in steps of at most one
// worker pass (100 ms), so that a long wait reads, to a recording sleeper, as the passes it spans.
bool SleepUnlessStopped(const LinkEnvironment& environment, std::chrono::milliseconds duration);

}  // namespace lumeridan
