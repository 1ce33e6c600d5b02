#pragma once

#include "core/RelaxedAtomic.h"

namespace lumeridan {

// The one-byte signals the dialog thread gives whichever link run is serving. Stopping is not
// among them: each run has its own stop token.
struct LinkFlags {
    // Raised by the announcement timer; lowered by the run once it has served the tick. A flag,
    // not a count: ticks that arrive before a run serves one are served once.
    RelaxedAtomic<bool> tickPending{false};
    // Raised by the pilot's ask (a button, a key, the transponder's IDENT): one more reason for a
    // tick, lowered with it, so an ask raised while a line is made changes nothing. A run that can
    // make no line for an ask says why instead.
    RelaxedAtomic<bool> askPending{false};
    // Whether a run hands its lines to the simulator's own text at all; off for simulators that
    // cannot show it, where speech or the overlay carry the lines.
    RelaxedAtomic<bool> simulatorText{true};
    // Whether a press of the transponder's IDENT button in the cockpit asks, where the simulator
    // can tell; off, the button is not even read.
    RelaxedAtomic<bool> askWithIdent{false};
    // Raised by a run that took an ask from the cockpit itself; the timer's next tick is let go
    // then, so a timed line does not follow right behind the asked one.
    RelaxedAtomic<bool> cockpitAsked{false};
};

}  // namespace lumeridan
