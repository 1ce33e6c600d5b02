#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/SimConnectLibrary_win32.h"

SimConnectCalls& ProcessSimConnectCalls() {
    return ProcessSimConnectLibrary();
}
