#pragma once

#include "core/RelaxedAtomic.h"

// The two one-byte signals between the dialog thread and the link worker.
struct LinkFlags {
    // Raised to end the running worker (and by the SimConnect link on the simulator's quit
    // notice); lowered just before the next worker starts.
    RelaxedAtomic<bool> stopRequested{false};
    // Raised by the announcement timer; lowered by the worker once it has served the tick. A flag,
    // not a count: ticks that arrive before the worker serves one are served once.
    RelaxedAtomic<bool> tickPending{false};
};
