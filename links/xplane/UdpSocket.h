#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "links/common/NetworkEndpoint.h"

namespace lumeridan {

// An IPv4 or IPv6 address with its port, as a datagram's sender or receiver; comparable, so that
// a datagram can be told to come from the simulator or from anybody else.
struct UdpAddress {
    enum class Family : std::uint8_t { IPv4, IPv6 };

    Family family = Family::IPv4;
    std::array<std::uint8_t, 16> address{};  // IPv4 uses the first 4 bytes, network order
    std::uint16_t port = 0;

    bool operator==(const UdpAddress&) const = default;

    // Any local address of family, with a port the system chooses.
    static UdpAddress AnyOf(Family family) { return {family, {}, 0}; }
};

// The largest payload a UDP datagram can carry: nothing is ever cut short.
constexpr std::size_t kLargestDatagram = 65535;
// Room for the datagrams that come between two passes of the worker, even while another program
// floods the port with large ones: the system's default holds only three of 64 KiB, and the
// simulator's answers that find it full are lost. The system may grant less.
constexpr int kReceiveBuffer = 8 * 1024 * 1024;

struct Datagram {
    UdpAddress sender;
    std::vector<std::uint8_t> bytes;
};

// One UDP socket that never blocks: the worker polls it between its own pauses, so that a stop
// is never held up by the network.
class UdpSocket {
  public:
    virtual ~UdpSocket() = default;

    // Opens and binds the socket to local; false when the system refuses.
    virtual bool Open(const UdpAddress& local) = 0;
    // Where the socket was bound, with the port the system chose; nothing when not open.
    virtual std::optional<UdpAddress> LocalAddress() const = 0;
    // Sends one datagram; false when it was not sent.
    virtual bool SendTo(const UdpAddress& receiver, std::span<const std::uint8_t> bytes) = 0;
    // The next datagram waiting, whole; nothing when none is waiting (or the socket is closed).
    virtual std::optional<Datagram> Receive() = 0;
    // Harmless when not open.
    virtual void Close() = 0;
};

// A socket of this platform.
std::unique_ptr<UdpSocket> MakeUdpSocket();

// The address of endpoint's host (a name or a numeric address) with its port; the first the
// system gives. Nothing when the host cannot be found.
std::optional<UdpAddress> ResolveUdpAddress(const NetworkEndpoint& endpoint);

}  // namespace lumeridan
