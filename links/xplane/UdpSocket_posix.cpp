#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "links/xplane/SocketAddresses.h"
#include "links/xplane/UdpSocket.h"

namespace lumeridan {

namespace {

using socket_addresses::FromSockaddr;
using socket_addresses::ToSockaddr;

class PosixUdpSocket final : public UdpSocket {
  public:
    ~PosixUdpSocket() override { Close(); }

    bool Open(const UdpAddress& local) override {
        Close();
        const int family = local.family == UdpAddress::Family::IPv4 ? AF_INET : AF_INET6;
        descriptor_ = socket(family, SOCK_DGRAM, 0);
        sockaddr_storage bound;
        const auto length = static_cast<socklen_t>(ToSockaddr(local, bound));
        if (descriptor_ < 0 || fcntl(descriptor_, F_SETFD, FD_CLOEXEC) != 0 ||
            fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK) != 0 ||
            bind(descriptor_, reinterpret_cast<const sockaddr*>(&bound), length) != 0) {
            Close();
            return false;
        }
        setsockopt(descriptor_, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
        return true;
    }

    std::optional<UdpAddress> LocalAddress() const override {
        sockaddr_storage bound;
        socklen_t length = sizeof bound;
        if (descriptor_ < 0 ||
            getsockname(descriptor_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
            return std::nullopt;
        }
        return FromSockaddr(reinterpret_cast<const sockaddr*>(&bound));
    }

    bool SendTo(const UdpAddress& receiver, std::span<const std::uint8_t> bytes) override {
        sockaddr_storage to;
        const auto length = static_cast<socklen_t>(ToSockaddr(receiver, to));
        return descriptor_ >= 0 && sendto(descriptor_, bytes.data(), bytes.size(), 0,
                                          reinterpret_cast<const sockaddr*>(&to),
                                          length) == static_cast<ssize_t>(bytes.size());
    }

    std::optional<Datagram> Receive() override {
        while (descriptor_ >= 0) {
            sockaddr_storage from;
            socklen_t length = sizeof from;
            const ssize_t got = recvfrom(descriptor_, buffer_.data(), buffer_.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) {
                return std::nullopt;  // nothing waiting, or an error that leaves nothing to read
            }
            const std::optional<UdpAddress> sender =
                FromSockaddr(reinterpret_cast<const sockaddr*>(&from));
            if (sender) {
                return Datagram{*sender, {buffer_.begin(), buffer_.begin() + got}};
            }
        }
        return std::nullopt;
    }

    void Close() override {
        if (descriptor_ >= 0) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }

  private:
    int descriptor_ = -1;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kLargestDatagram);
};

}  // namespace

std::unique_ptr<UdpSocket> MakeUdpSocket() {
    return std::make_unique<PosixUdpSocket>();
}

std::optional<UdpAddress> ResolveUdpAddress(const NetworkEndpoint& endpoint) {
    return socket_addresses::Resolve(endpoint);
}

}  // namespace lumeridan
