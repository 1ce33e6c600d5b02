#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// Where the web page is served: a host (an address of this machine, a name of one, 0.0.0.0 for
// all of its IPv4 addresses or :: for all of its addresses) and a TCP port.
struct WebAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
};

// The port the page is offered on unless the pilot picks one; no flight simulator or common
// companion program listens there.
constexpr std::uint16_t kDefaultWebPort = 8474;

// Reads "[HOST:]PORT", "HOST" or "[IPv6]:PORT", or the page's URL "http://HOST:PORT/"; a missing
// host is 127.0.0.1, a missing port kDefaultWebPort. HOST is an IPv4 address, a bracketed IPv6
// address or a host name. Returns why text is refused, or nothing: whatever it takes is worth
// keeping as the page's address.
std::optional<std::string> ParseWebAddress(const std::string& text, WebAddress& address);

// "HOST:PORT", with brackets around an IPv6 host.
std::string FormatWebAddress(const WebAddress& address);

// What to open in a browser for a page served on served: one URL, or one for each of
// localAddresses (of the served kind) when the page is served on all of them, those other
// machines can reach first.
std::vector<std::string> WebPageUrls(const WebAddress& served,
                                     const std::vector<std::string>& localAddresses);

// The addresses of this machine's network interfaces, IPv4 first; one file per platform.
std::vector<std::string> LocalAddresses();

}  // namespace lumeridan
