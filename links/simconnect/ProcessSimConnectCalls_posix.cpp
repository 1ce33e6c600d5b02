#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/ReplaySimConnect.h"

namespace lumeridan {

// No simulator library on this platform: only a replayed track can stand in, and without one the
// link says so on the status line.
SimConnectCalls& ProcessSimConnectCalls() {
    static ReplaySimConnect noTrack;
    return noTrack;
}

}  // namespace lumeridan
