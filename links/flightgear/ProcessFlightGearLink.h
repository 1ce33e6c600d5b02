#pragma once

#include <cstdint>

#include "core/TextDisplays.h"
#include "links/flightgear/FlightGearEndpoint.h"
#include "links/flightgear/FlightGearLink.h"

// The one FlightGear link of the process, over ProcessLinkEnvironment(). Its endpoint starts as
// LUMERIDAN_FLIGHTGEAR names it, or 127.0.0.1:5400 when that is unset or unreadable.
FlightGearLink& ProcessFlightGearLink();

// For the --flightgear HOST:PORT option or a dialog field; takes effect from the next exchange.
void SetFlightGearEndpoint(const FlightGearEndpoint& endpoint);

// Thread entry point of the worker; parameter is ignored. Returns 0 when the link ends.
int RunFlightGearLink(void* parameter);

// Shows text in the simulator for displaySec seconds; false when the simulator did not take it.
bool FlightGearShowText(const char* text, std::int32_t displaySec);

// Registers FlightGearShowText as the display of LinkFlightGear.
void RegisterFlightGearDisplay(TextDisplays& displays);
