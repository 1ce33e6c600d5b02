#include "app/process/ProcessFlightGear.h"

WorkerEntry FlightGearWorker() {
    return {};
}

void RegisterObservedFlightGearDisplay(TextDisplays&, const LineShown&) {}

std::optional<std::string> UseFlightGearEndpoint(const std::string&) {
    return std::string("this program was built without the FlightGear link");
}

std::optional<std::string> FlightGearVariableProblem() {
    return std::nullopt;
}
