#pragma once

#include <deque>
#include <vector>

#include "links/xplane/UdpSocket.h"

namespace lumeridan {

// A socket that keeps what was sent and hands out what a test queued; it refuses to send, or
// hands out anything, while closed, as a real one would.
class FakeUdpSocket final : public UdpSocket {
  public:
    struct Sent {
        UdpAddress receiver;
        std::vector<std::uint8_t> bytes;
    };

    bool Open(const UdpAddress& local) override {
        ++opened;
        open = true;
        localAddress = local;
        return true;
    }
    std::optional<UdpAddress> LocalAddress() const override {
        return open ? std::optional(localAddress) : std::nullopt;
    }
    bool SendTo(const UdpAddress& receiver, std::span<const std::uint8_t> bytes) override {
        if (open) {
            sent.push_back({receiver, {bytes.begin(), bytes.end()}});
        }
        return open;
    }
    std::optional<Datagram> Receive() override {
        if (!open || incoming.empty()) {
            return std::nullopt;
        }
        Datagram next = std::move(incoming.front());
        incoming.pop_front();
        return next;
    }
    void Close() override { open = false; }

    bool open = false;
    int opened = 0;
    UdpAddress localAddress;
    std::vector<Sent> sent;
    std::deque<Datagram> incoming;
};

}  // namespace lumeridan
