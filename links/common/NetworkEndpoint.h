#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeridan {

// Where a simulator that is reached over the network listens.
struct NetworkEndpoint {
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const NetworkEndpoint&) const = default;
};

// Reads HOST:PORT: a non-empty host (an IPv6 address in brackets, e.g. [::1]:5400) and a decimal
// port from 1 to 65535. Anything else gives no endpoint.
std::optional<NetworkEndpoint> ParseNetworkEndpoint(std::string_view text);

// "HOST:PORT", as ParseNetworkEndpoint reads it back.
std::string DescribeNetworkEndpoint(const NetworkEndpoint& endpoint);

}  // namespace lumeridan
