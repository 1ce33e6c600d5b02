#pragma once

#include "core/RelaxedAtomic.h"

// The one-byte signals between the dialog thread and the link worker.
struct LinkFlags {
    // Raised to end the running worker (and by the SimConnect link on the simulator's quit
    // notice); lowered just before the next worker starts.
    RelaxedAtomic<bool> stopRequested{false};
    // Raised by the announcement timer; lowered by the worker once it has served the tick. A flag,
    // not a count: ticks that arrive before the worker serves one are served once.
    RelaxedAtomic<bool> tickPending{false};
    // Whether the worker hands its lines to the simulator's own text at all; off for simulators
    // that cannot show it, where speech or the overlay carry the lines.
    RelaxedAtomic<bool> simulatorText{true};
};
