#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// Where the web page is served: a host (an address of this machine, a name of one, or 0.0.0.0
// for all of them) and a TCP port.
struct WebAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
};

// The port the page is offered on unless the pilot picks one; no flight simulator or common
// companion program listens there.
constexpr std::uint16_t kDefaultWebPort = 8474;

// Reads "[HOST:]PORT", "HOST" or "[IPv6]:PORT"; a missing host is 127.0.0.1, a missing port
// kDefaultWebPort. Returns why text is refused, or nothing.
std::optional<std::string> ParseWebAddress(const std::string& text, WebAddress& address);

// "HOST:PORT", with brackets around an IPv6 host.
std::string FormatWebAddress(const WebAddress& address);

// The addresses of this machine's network interfaces, IPv4 first; one file per platform.
std::vector<std::string> LocalAddresses();

}  // namespace lumeridan
