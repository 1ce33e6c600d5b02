#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/ReplaySimConnect.h"

// No simulator library on this platform: the replay substitute is the only backend.
SimConnectCalls& ProcessSimConnectCalls() {
    return ProcessReplaySimConnect();
}
