// winsock2.h must come before the headers that build on it.
#include <winsock2.h>

#include <mswsock.h>
#include <ws2tcpip.h>

#include "links/xplane/SocketAddresses.h"
#include "links/xplane/UdpSocket.h"

namespace lumeridan {

namespace {

using socket_addresses::FromSockaddr;
using socket_addresses::ToSockaddr;

// Winsock is started once for the process and left running until it ends.
bool WinsockStarted() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

class WinsockUdpSocket final : public UdpSocket {
  public:
    ~WinsockUdpSocket() override { Close(); }

    bool Open(const UdpAddress& local) override {
        Close();
        if (!WinsockStarted()) {
            return false;
        }
        const int family = local.family == UdpAddress::Family::IPv4 ? AF_INET : AF_INET6;
        socket_ = socket(family, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_storage bound;
        const int length = ToSockaddr(local, bound);
        u_long nonBlocking = 1;
        if (socket_ == INVALID_SOCKET || ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0 ||
            bind(socket_, reinterpret_cast<const sockaddr*>(&bound), length) != 0) {
            Close();
            return false;
        }
        IgnorePortUnreachable();
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer),
                   sizeof kReceiveBuffer);
        return true;
    }

    std::optional<UdpAddress> LocalAddress() const override {
        sockaddr_storage bound;
        int length = sizeof bound;
        if (socket_ == INVALID_SOCKET ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
            return std::nullopt;
        }
        return FromSockaddr(reinterpret_cast<const sockaddr*>(&bound));
    }

    bool SendTo(const UdpAddress& receiver, std::span<const std::uint8_t> bytes) override {
        sockaddr_storage to;
        const int length = ToSockaddr(receiver, to);
        return socket_ != INVALID_SOCKET &&
               sendto(socket_, reinterpret_cast<const char*>(bytes.data()),
                      static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                      length) == static_cast<int>(bytes.size());
    }

    std::optional<Datagram> Receive() override {
        while (socket_ != INVALID_SOCKET) {
            sockaddr_storage from;
            int length = sizeof from;
            const int got = recvfrom(socket_, reinterpret_cast<char*>(buffer_.data()),
                                     static_cast<int>(buffer_.size()), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
            // A reset reports an earlier send that found no listener; it says nothing about
            // what is waiting now.
            if (got == SOCKET_ERROR && WSAGetLastError() != WSAECONNRESET) {
                return std::nullopt;
            }
            const std::optional<UdpAddress> sender =
                FromSockaddr(reinterpret_cast<const sockaddr*>(&from));
            if (got != SOCKET_ERROR && sender) {
                return Datagram{*sender, {buffer_.begin(), buffer_.begin() + got}};
            }
        }
        return std::nullopt;
    }

    void Close() override {
        if (socket_ != INVALID_SOCKET) {
            closesocket(socket_);
            socket_ = INVALID_SOCKET;
        }
    }

  private:
    // Windows otherwise turns the ICMP answer to a send to a closed port into a failing receive.
    void IgnorePortUnreachable() {
        BOOL report = FALSE;
        DWORD returned = 0;
        WSAIoctl(socket_, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
                 nullptr);
    }

    SOCKET socket_ = INVALID_SOCKET;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kLargestDatagram);
};

}  // namespace

std::unique_ptr<UdpSocket> MakeUdpSocket() {
    return std::make_unique<WinsockUdpSocket>();
}

std::optional<UdpAddress> ResolveUdpAddress(const NetworkEndpoint& endpoint) {
    if (!WinsockStarted()) {
        return std::nullopt;
    }
    return socket_addresses::Resolve(endpoint);
}

}  // namespace lumeridan
