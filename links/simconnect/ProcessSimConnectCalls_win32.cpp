#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectLibrary_win32.h"

SimConnectCalls& ProcessSimConnectCalls() {
    static SimConnectCalls& calls = ProcessReplaySimConnect().IsConfigured()
                                        ? static_cast<SimConnectCalls&>(ProcessReplaySimConnect())
                                        : static_cast<SimConnectCalls&>(ProcessSimConnectLibrary());
    return calls;
}
