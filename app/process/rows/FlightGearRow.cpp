#include "app/process/LinkTable.h"
#include "links/flightgear/FlightGearLink.h"

namespace lumeridan {

namespace {

LinkMaking MakeFlightGearLink(const std::string& endpoint, LinkEnvironment& environment) {
    return MakeAtEndpoint(endpoint, kFlightGearDefaultEndpoint,
                          [&environment](const NetworkEndpoint& server) {
                              return std::make_unique<FlightGearLink>(server, environment.stop);
                          });
}

}  // namespace

extern const LinkRow kFlightGearRow{
    LinkMode::FlightGear,
    "flightgear",
    "flightgear",
    "HOST:PORT",
    kFlightGearEndpointVariable,
    "where FlightGear's property server listens (its --httpd option; default 127.0.0.1:5400)",
    &MakeFlightGearLink};

}  // namespace lumeridan
