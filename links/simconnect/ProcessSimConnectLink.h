#pragma once

#include <cstdint>

#include "core/TextDisplays.h"
#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectLink.h"

// The program's SimConnect backend: the replay substitute when a track is configured (see
// ProcessReplaySimConnect), otherwise the simulator's own library where the platform has one.
// Chosen on first use, so a track must be configured before the first worker starts.
SimConnectCalls& ProcessSimConnectCalls();

// The one SimConnect link of the process, over ProcessLinkEnvironment() and
// ProcessSimConnectCalls().
SimConnectLink& ProcessSimConnectLink();

// Thread entry point of the worker; parameter is ignored. Returns 0 when the link ends.
int RunSimConnectLink(void* parameter);

// Shows text through the process's connection; nothing happens while none is open.
void SimConnectShowText(const char* text, std::int32_t displaySec);

// Registers SimConnectShowText as the display of LinkSimConnect.
void RegisterSimConnectDisplay(TextDisplays& displays);
