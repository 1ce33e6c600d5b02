#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/AnnouncerSettings.h"
#include "links/common/Link.h"
#include "links/common/LinkEnvironment.h"
#include "links/common/NetworkEndpoint.h"

namespace lumeridan {

// A link made for one worker run, or why it cannot be made.
struct LinkMaking {
    std::unique_ptr<Link> link;
    std::string problem;
};

// One link this program has: how the settings (by mode), the command line and the status line
// know it, and how to make it. endpoint is where its simulator is, as the endpoint option or
// variable gave it; empty means the link's own default.
struct LinkRow {
    LinkMode mode;
    const char* name;              // lumeridan-cli --link NAME
    const char* endpointOption;    // e.g. "flightgear" for --flightgear VALUE
    const char* endpointValue;     // what VALUE is, for --help: "HOST:PORT", "FILE"
    const char* endpointVariable;  // read when the option is not given
    const char* endpointHelp;      // one line for --help
    LinkMaking (*make)(const std::string& endpoint, LinkEnvironment& environment);
};

// The rows of the links this build has, in the order they are offered. Which rows exist is
// decided where the program is built (app/process/CMakeLists.txt).
std::span<const LinkRow* const> LinkTable();

// The row of mode, or null where this build lacks that link.
const LinkRow* FindLinkRow(LinkMode mode);
// The row called name on the command line, or null.
const LinkRow* FindLinkRow(const std::string& name);

// For a link reached over the network: endpoint read as HOST:PORT (empty: fallback) and the link
// made there, or why the text cannot be read.
template <typename Make>
LinkMaking MakeAtEndpoint(const std::string& endpoint, const NetworkEndpoint& fallback, Make make) {
    if (endpoint.empty()) {
        return {make(fallback), {}};
    }
    const std::optional<NetworkEndpoint> parsed = ParseNetworkEndpoint(endpoint);
    if (!parsed) {
        return {nullptr, "cannot read \"" + endpoint + "\" as HOST:PORT (port 1 to 65535)"};
    }
    return {make(*parsed), {}};
}

}  // namespace lumeridan
