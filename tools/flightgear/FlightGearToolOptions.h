#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "links/flightgear/FlightGearEndpoint.h"

// What one run of lumeridan-flightgear was asked to do.
struct FlightGearToolOptions {
    std::optional<FlightGearEndpoint> endpoint;  // nothing: LUMERIDAN_FLIGHTGEAR or the default
    std::string dataDirectory;                   // empty: the working directory
    DialogSettings settings{.linkMode = LinkFlightGear};
    std::uint32_t ticks = 0;  // 0: until interrupted
    bool help = false;
};

struct FlightGearToolOptionsResult {
    FlightGearToolOptions options;
    std::optional<std::string> error;  // names the offending option or argument
};

// Parses the command-line arguments (without the program name).
FlightGearToolOptionsResult ParseFlightGearToolOptions(const std::vector<std::string>& arguments);

extern const char* const kFlightGearToolUsage;
