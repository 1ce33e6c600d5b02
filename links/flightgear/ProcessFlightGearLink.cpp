#include "links/flightgear/ProcessFlightGearLink.h"

#include <cstdlib>

#include "core/AnnouncerSettings.h"

FlightGearLink& ProcessFlightGearLink() {
    static FlightGearLink link(
        ProcessLinkEnvironment(),
        FlightGearEndpointFromVariable(std::getenv(kFlightGearEndpointVariable))
            .value_or(FlightGearEndpoint{}));
    return link;
}

void SetFlightGearEndpoint(const FlightGearEndpoint& endpoint) {
    ProcessFlightGearLink().SetEndpoint(endpoint);
}

int RunFlightGearLink(void*) {
    return ProcessFlightGearLink().Run();
}

bool FlightGearShowText(const char* text, std::int32_t displaySec) {
    return ProcessFlightGearLink().ShowText(text, displaySec);
}

void RegisterFlightGearDisplay(TextDisplays& displays) {
    displays.Register(LinkFlightGear, [](const char* text, std::int32_t displaySec) {
        FlightGearShowText(text, displaySec);
    });
}
