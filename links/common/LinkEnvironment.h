#pragma once

#include <chrono>
#include <functional>

#include "core/FlightSample.h"
#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"

// What a link worker uses of the world around it. The program has one (ProcessLinkEnvironment);
// tests build their own with a recording sleeper and a sample sink of their choosing.
struct LinkEnvironment {
    LinkFlags& flags;
    StatusChannel& status;
    Sleeper& sleeper;
    std::function<void(const FlightSample&)> processSample;
};

// The process-wide flags (stopRequested, tickPending), status channel and real sleeper, handing
// samples to ::ProcessSample.
LinkEnvironment& ProcessLinkEnvironment();

// Waits duration in steps of at most 100 ms, giving way as soon as stopRequested is raised.
// Returns false when the wait was cut short by a stop.
bool SleepUnlessStopped(LinkEnvironment& environment, std::chrono::milliseconds duration);
