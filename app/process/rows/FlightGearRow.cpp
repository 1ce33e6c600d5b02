#include "app/process/LinkTable.h"
#include "links/flightgear/FlightGearLink.h"

namespace {

LinkMaking MakeFlightGearLink(const std::string& endpoint, LinkEnvironment& environment) {
    if (endpoint.empty()) {
        return {std::make_unique<FlightGearLink>(kFlightGearDefaultEndpoint, environment.flags),
                {}};
    }
    const std::optional<NetworkEndpoint> parsed = ParseNetworkEndpoint(endpoint);
    if (!parsed) {
        return {nullptr, "cannot read \"" + endpoint + "\" as HOST:PORT (port 1 to 65535)"};
    }
    return {std::make_unique<FlightGearLink>(*parsed, environment.flags), {}};
}

}  // namespace

extern const LinkRow kFlightGearRow{
    LinkMode::FlightGear,
    IDC_LINK_FLIGHTGEAR,
    "flightgear",
    "flightgear",
    "HOST:PORT",
    kFlightGearEndpointVariable,
    "where FlightGear's property server listens (its --httpd option; default 127.0.0.1:5400)",
    &MakeFlightGearLink};
