#pragma once

#include "links/simconnect/SimConnectCalls.h"

namespace lumeridan {

// The simulator's own library where the platform has one; elsewhere a stand-in that explains,
// when opened, that only a replayed track can take its place.
SimConnectCalls& ProcessSimConnectCalls();

}  // namespace lumeridan
