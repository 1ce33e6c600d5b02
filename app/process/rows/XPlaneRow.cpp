#include "app/process/LinkTable.h"
#include "links/xplane/XPlaneLink.h"

namespace lumeridan {

namespace {

LinkMaking MakeXPlaneLinkAt(const std::string& endpoint, LinkEnvironment& environment) {
    return MakeAtEndpoint(endpoint, kXPlaneDefaultEndpoint,
                          [&environment](const NetworkEndpoint& simulator) {
                              return MakeXPlaneLink(simulator, environment);
                          });
}

}  // namespace

extern const LinkRow kXPlaneRow{LinkMode::XPlane,
                                "xplane",
                                "xplane",
                                "HOST:PORT",
                                kXPlaneEndpointVariable,
                                "where X-Plane takes UDP data requests (default 127.0.0.1:49000)",
                                &MakeXPlaneLinkAt};

}  // namespace lumeridan
