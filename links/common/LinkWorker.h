#pragma once

#include <chrono>

#include "core/AnnouncerSettings.h"
#include "links/common/Link.h"
#include "links/common/LinkEnvironment.h"

// The one worker loop of every link, until stopRequested:
//   waiting  "Waiting for connection with <name>..." once; Open every 3000 ms;
//   connected "Connected with <name>!"; one sample a pending tick, handed to the core, and the
//            line shown through this link when linkMode is mode;
//   lost     "Lost connection with <name>!"; the link is closed and the loop waits again (the
//            lost text stays up meanwhile), so a simulator that comes back is found by itself.
// Returns 0 once stopped; the link is closed by then.
int RunLinkWorker(Link& link, LinkMode mode, LinkEnvironment& environment);

// Waits duration in steps of at most 100 ms, giving way as soon as stopRequested is raised.
// Returns false when the wait was cut short by a stop.
bool SleepUnlessStopped(LinkEnvironment& environment, std::chrono::milliseconds duration);
