#pragma once

#include "links/common/Link.h"
#include "links/common/LinkEnvironment.h"

namespace lumeridan {

// The one worker loop of every link, until the run's stop:
//   waiting  "Waiting for connection with <name>..." once; Open every 3000 ms;
//   connected "Connected with <name>!"; one sample a pending tick, handed to the core, and the
//            line shown through this link; with askWithIdent, a press of the transponder's
//            IDENT button (off to on) read on any pass raises askPending;
//   lost     "Lost connection with <name>!"; the link is closed and the loop waits again (the
//            lost text stays up meanwhile), so a simulator that comes back is found by itself.
// Returns once stopped; the link is closed by then.
void RunLinkWorker(Link& link, LinkEnvironment& environment);

}  // namespace lumeridan
