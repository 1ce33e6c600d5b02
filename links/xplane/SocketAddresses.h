#pragma once

// What the POSIX and the Winsock socket files share: their socket addresses and name lookup have
// the same shape. Included by each after its own system headers, which declare sockaddr_in,
// sockaddr_in6, addrinfo, getaddrinfo, htons and ntohs.

#include <cstring>
#include <optional>
#include <string>

#include "links/xplane/UdpSocket.h"

namespace lumeridan {

namespace socket_addresses {

// Fills to from from; returns the length of the address written.
inline int ToSockaddr(const UdpAddress& from, sockaddr_storage& to) {
    std::memset(&to, 0, sizeof to);
    if (from.family == UdpAddress::Family::IPv4) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(to);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(from.port);
        std::memcpy(&v4.sin_addr, from.address.data(), sizeof v4.sin_addr);
        return sizeof v4;
    }
    auto& v6 = reinterpret_cast<sockaddr_in6&>(to);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(from.port);
    std::memcpy(&v6.sin6_addr, from.address.data(), sizeof v6.sin6_addr);
    return sizeof v6;
}

// Nothing for a family other than IPv4 and IPv6.
inline std::optional<UdpAddress> FromSockaddr(const sockaddr* from) {
    UdpAddress address;
    if (from->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(from);
        address.port = ntohs(v4->sin_port);
        std::memcpy(address.address.data(), &v4->sin_addr, sizeof v4->sin_addr);
        return address;
    }
    if (from->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(from);
        address.family = UdpAddress::Family::IPv6;
        address.port = ntohs(v6->sin6_port);
        std::memcpy(address.address.data(), &v6->sin6_addr, sizeof v6->sin6_addr);
        return address;
    }
    return std::nullopt;
}

inline std::optional<UdpAddress> Resolve(const NetworkEndpoint& endpoint) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0) {
        return std::nullopt;
    }
    std::optional<UdpAddress> address;
    for (const addrinfo* entry = found; entry != nullptr && !address; entry = entry->ai_next) {
        address = FromSockaddr(entry->ai_addr);
    }
    freeaddrinfo(found);
    return address;
}

}  // namespace socket_addresses

}  // namespace lumeridan
