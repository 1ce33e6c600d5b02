#include "app/process/ProcessFlightGear.h"

#include <cstdlib>

#include "links/flightgear/ProcessFlightGearLink.h"

namespace {

std::string Unreadable(const std::string& text) {
    return "cannot read \"" + text + "\" as HOST:PORT (port 1 to 65535)";
}

}  // namespace

WorkerEntry FlightGearWorker() {
    return [] { RunFlightGearLink(nullptr); };
}

void RegisterObservedFlightGearDisplay(TextDisplays& displays, const LineShown& onShown) {
    displays.Register(LinkFlightGear, [onShown](const char* text, std::int32_t displaySec) {
        if (FlightGearShowText(text, displaySec)) {
            onShown(text);
        }
    });
}

std::optional<std::string> UseFlightGearEndpoint(const std::string& text) {
    const std::optional<FlightGearEndpoint> endpoint = ParseFlightGearEndpoint(text);
    if (!endpoint) {
        return Unreadable(text);
    }
    SetFlightGearEndpoint(*endpoint);
    return std::nullopt;
}

std::optional<std::string> FlightGearVariableProblem() {
    const char* value = std::getenv(kFlightGearEndpointVariable);
    if (FlightGearEndpointFromVariable(value)) {
        return std::nullopt;
    }
    return std::string(kFlightGearEndpointVariable) + ": " + Unreadable(value);
}
