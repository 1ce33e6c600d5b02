#pragma once

#include <optional>
#include <string>

#include "app/controller/DialogServices.h"
#include "app/process/ProcessSetup.h"
#include "core/TextDisplays.h"

// The FlightGear link as far as the process set-up needs it. Which source file supplies these
// depends on whether the link was built.

// The link's worker, or an empty entry where the link was not built.
WorkerEntry FlightGearWorker();
// Registers the link's display, telling onShown of each line FlightGear took.
void RegisterObservedFlightGearDisplay(TextDisplays& displays, const LineShown& onShown);
// Takes HOST:PORT as the link's endpoint; returns why it cannot.
std::optional<std::string> UseFlightGearEndpoint(const std::string& text);
// See ProcessSetup.h.
std::optional<std::string> FlightGearVariableProblem();
