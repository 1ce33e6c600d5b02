#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/SimConnectLibrary_win32.h"

namespace lumeridan {

SimConnectCalls& ProcessSimConnectCalls() {
    return ProcessSimConnectLibrary();
}

}  // namespace lumeridan
