#pragma once

#include "core/RelaxedAtomic.h"

namespace lumeridan {

// The one-byte signals the dialog thread gives whichever link run is serving. Stopping is not
// among them: each run has its own stop token.
struct LinkFlags {
    // Raised by the announcement timer; lowered by the run once it has served the tick. A flag,
    // not a count: ticks that arrive before a run serves one are served once.
    RelaxedAtomic<bool> tickPending{false};
    // Whether a run hands its lines to the simulator's own text at all; off for simulators that
    // cannot show it, where speech or the overlay carry the lines.
    RelaxedAtomic<bool> simulatorText{true};
};

}  // namespace lumeridan
