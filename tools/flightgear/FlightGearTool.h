#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Sleeper.h"

// What lumeridan-flightgear takes from the process around it, so that tests can supply their own.
struct FlightGearToolContext {
    std::ostream& out;  // each line the simulator took
    std::ostream& err;  // status changes, notices, errors
    Sleeper& sleeper;   // the worker's, the timer's and the core's pauses
    std::function<bool()> interrupted;
    const char* endpointVariable;  // the value of LUMERIDAN_FLIGHTGEAR, null when unset
};

// Runs lumeridan-flightgear with arguments (without the program name): the FlightGear link on a
// worker thread, served by an announcement timer on this one, until the ticks asked for are
// served or the run is interrupted. Returns the exit status: 0, or 2 for a bad option.
int RunFlightGearTool(const std::vector<std::string>& arguments,
                      const FlightGearToolContext& context);
