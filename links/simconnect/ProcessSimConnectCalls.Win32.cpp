#include "links/simconnect/ProcessSimConnectLink.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectLibrary.Win32.h"

SimConnectCalls& ProcessSimConnectCalls() {
    static SimConnectCalls& calls = ProcessReplaySimConnect().IsConfigured()
                                        ? static_cast<SimConnectCalls&>(ProcessReplaySimConnect())
                                        : static_cast<SimConnectCalls&>(ProcessSimConnectLibrary());
    return calls;
}
