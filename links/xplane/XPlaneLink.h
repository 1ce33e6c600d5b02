#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "links/common/Link.h"
#include "links/common/LinkEnvironment.h"
#include "links/common/NetworkEndpoint.h"
#include "links/xplane/UdpSocket.h"

namespace lumeridan {

// Where X-Plane listens for UDP requests unless told otherwise (its own default port).
inline const NetworkEndpoint kXPlaneDefaultEndpoint{"127.0.0.1", 49000};
// The variable that overrides that default, HOST:PORT.
inline constexpr const char* kXPlaneEndpointVariable = "LUMERIDAN_XPLANE";

// The endpoint named by the variable's value; the default when value is null. An unreadable value
// gives no endpoint, so that the caller can say so rather than quietly use another address.
std::optional<NetworkEndpoint> XPlaneEndpointFromVariable(const char* value);

// What became of the datagrams that reached the link's socket. Only datagrams from the
// simulator's address and port, of an exact answer's size, with our own indices and finite
// values are taken; the rest are dropped whole and counted here by the first fault found.
struct XPlaneInputCounts {
    std::uint64_t taken = 0;
    std::uint64_t otherSender = 0;
    std::uint64_t wrongHeader = 0;
    std::uint64_t wrongSize = 0;
    std::uint64_t unknownIndex = 0;
    std::uint64_t notFinite = 0;

    bool operator==(const XPlaneInputCounts&) const = default;
};

// "X-Plane datagrams: 12 taken, 3 dropped (1 other sender, 0 wrong header, 2 wrong size, ...)".
std::string DescribeXPlaneInputCounts(const XPlaneInputCounts& counts);

// The four datarefs the link subscribes to; the index of each is its place here.
inline constexpr std::array<const char*, 4> kXPlanePositionDatarefs = {
    "sim/flightmodel/position/latitude",
    "sim/flightmodel/position/longitude",
    "sim/flightmodel/position/elevation",
    "sim/flightmodel/position/true_psi",
};
// The transponder's IDENT light, on while the transponder squawks ident after a press of its
// button; subscribed under the index after the four only once the worker asks for the button.
inline constexpr const char* kXPlaneIdentDataref = "sim/cockpit2/radios/indicators/transponder_id";
inline constexpr auto kXPlaneIdentIndex = static_cast<std::int32_t>(kXPlanePositionDatarefs.size());
// How often X-Plane is asked to send them, per second: often enough that a tick finds them fresh
// and that 5 s of silence means the simulator is gone, no more.
inline constexpr std::int32_t kXPlaneFrequency = 4;

// The X-Plane link over the simulator's UDP data interface. X-Plane sends the values on its own
// once subscribed, so Open subscribes and waits briefly for a first complete set, KeepUp takes in
// what came between ticks, and silence is what tells that the simulator has gone. The link only
// ever sends subscriptions: nothing that arrives is answered.
class XPlaneLink final : public Link {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    XPlaneLink(NetworkEndpoint simulator, LinkEnvironment& environment,
               std::unique_ptr<UdpSocket> socket, Clock clock = std::chrono::steady_clock::now);

    std::string DisplayName() const override { return "X-Plane"; }
    // Subscribes (again) and waits up to kOpenWait for the four values.
    bool Open() override;
    std::string OpenProblem() const override { return openProblem_; }
    bool KeepUp() override;
    // Subscribes to the IDENT light at the first call of a connection; nothing until it came.
    std::optional<bool> IdentButton() override;
    SampleRead ReadSample() override;
    // X-Plane's data interface has nothing that shows a line; the other outputs carry it.
    bool ShowText(const Announcement&) override { return false; }
    // Unsubscribes and closes the socket.
    void Close() override;

    // Safe to call from any thread.
    XPlaneInputCounts InputCounts() const;

    static constexpr std::chrono::milliseconds kOpenWait{500};
    static constexpr std::chrono::milliseconds kSilenceLimit{5000};

  private:
    bool OpenSocket();
    bool SendSubscriptions(std::int32_t frequency);
    void TakeWaitingDatagrams();
    void Take(const Datagram& datagram);
    bool KnownIndex(std::int32_t index) const;
    void Count(std::uint64_t XPlaneInputCounts::*field);
    bool Silent() const;
    std::string WaitingHint(const XPlaneInputCounts& arrived) const;
    std::optional<FlightSample> CompleteSet() const;

    NetworkEndpoint simulator_;
    LinkEnvironment& environment_;
    std::unique_ptr<UdpSocket> socket_;
    Clock clock_;
    std::optional<UdpAddress> simulatorAddress_;  // set while the socket is open
    std::string openProblem_;
    std::array<std::optional<float>, kXPlanePositionDatarefs.size()> values_;
    bool identSubscribed_ = false;
    std::optional<float> ident_;
    std::optional<std::chrono::steady_clock::time_point> lastTaken_;
    mutable std::mutex countsMutex_;
    XPlaneInputCounts counts_;
    XPlaneInputCounts toldCounts_;  // as told when the last connection closed
    std::optional<UdpAddress> lastOtherSender_;
};

// The link on a socket of this platform.
std::unique_ptr<XPlaneLink> MakeXPlaneLink(const NetworkEndpoint& simulator,
                                           LinkEnvironment& environment);

}  // namespace lumeridan
