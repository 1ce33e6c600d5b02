#include "app/process/ProcessFlightGear.h"

#include "links/flightgear/ProcessFlightGearLink.h"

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
        return "cannot read \"" + text + "\" as HOST:PORT (port 1 to 65535)";
    }
    SetFlightGearEndpoint(*endpoint);
    return std::nullopt;
}
