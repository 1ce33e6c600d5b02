#include "links/xplane/XPlaneLink.h"

#include <cmath>

#include "links/common/LinkWorker.h"
#include "links/xplane/XPlaneProtocol.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr auto kOpenStep = 50ms;
// A bound on one pass, so that a flood of datagrams cannot hold the worker from its stop; high
// enough that a pass empties the socket's receive buffer of a flood of the smallest datagrams.
constexpr int kMaxDatagramsPerPass = 20000;

enum DatarefIndex : std::size_t { Latitude, Longitude, Elevation, TrueHeading };

std::string AddressText(const UdpAddress& address) {
    std::string text;
    if (address.family == UdpAddress::Family::IPv4) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely about overlapping copies when
        // these texts are joined with +.
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                text += '.';
            }
            text += std::to_string(address.address[i]);
        }
        text += ':';
        text += std::to_string(address.port);
        return text;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 16; i += 2) {
        text += i > 0 ? ":" : "[";
        for (int half : {address.address[i] >> 4, address.address[i] & 15,
                         address.address[i + 1] >> 4, address.address[i + 1] & 15}) {
            text += kDigits[half];
        }
    }
    return text + "]:" + std::to_string(address.port);
}

XPlaneInputCounts Since(const XPlaneInputCounts& now, const XPlaneInputCounts& before) {
    return {now.taken - before.taken,
            now.otherSender - before.otherSender,
            now.wrongHeader - before.wrongHeader,
            now.wrongSize - before.wrongSize,
            now.unknownIndex - before.unknownIndex,
            now.notFinite - before.notFinite};
}

}  // namespace

std::optional<NetworkEndpoint> XPlaneEndpointFromVariable(const char* value) {
    if (value == nullptr) {
        return kXPlaneDefaultEndpoint;
    }
    return ParseNetworkEndpoint(value);
}

std::string DescribeXPlaneInputCounts(const XPlaneInputCounts& counts) {
    const std::uint64_t dropped = counts.otherSender + counts.wrongHeader + counts.wrongSize +
                                  counts.unknownIndex + counts.notFinite;
    return "X-Plane datagrams: " + std::to_string(counts.taken) + " taken, " +
           std::to_string(dropped) + " dropped (" + std::to_string(counts.otherSender) +
           " other sender, " + std::to_string(counts.wrongHeader) + " wrong header, " +
           std::to_string(counts.wrongSize) + " wrong size, " +
           std::to_string(counts.unknownIndex) + " unknown index, " +
           std::to_string(counts.notFinite) + " not finite)";
}

XPlaneLink::XPlaneLink(NetworkEndpoint simulator, LinkEnvironment& environment,
                       std::unique_ptr<UdpSocket> socket, Clock clock)
    : simulator_(std::move(simulator)),
      environment_(environment),
      socket_(std::move(socket)),
      clock_(std::move(clock)) {}

bool XPlaneLink::Open() {
    if (!simulatorAddress_ && !OpenSocket()) {
        return false;
    }
    if (!SendSubscriptions(kXPlaneFrequency)) {
        return false;
    }
    const XPlaneInputCounts before = InputCounts();
    for (auto waited = 0ms;; waited += kOpenStep) {
        TakeWaitingDatagrams();
        if (CompleteSet()) {
            openProblem_.clear();
            return true;
        }
        if (waited >= kOpenWait || !SleepUnlessStopped(environment_, kOpenStep)) {
            openProblem_ = WaitingHint(Since(InputCounts(), before));
            return false;
        }
    }
}

// What the datagrams of a failed attempt tell a pilot whose simulator seems not to be there:
// nothing when none came, so the waiting text stays.
std::string XPlaneLink::WaitingHint(const XPlaneInputCounts& arrived) const {
    if (arrived.taken > 0) {
        return {};
    }
    std::string hint = "Datagrams arrive from ";
    if (arrived.otherSender > 0 && lastOtherSender_) {
        hint.append(AddressText(*lastOtherSender_));
        hint.append(", not from the X-Plane port ");
        hint.append(AddressText(*simulatorAddress_));
        return hint;
    }
    if (arrived.wrongHeader + arrived.wrongSize + arrived.unknownIndex + arrived.notFinite > 0) {
        hint.append(AddressText(*simulatorAddress_));
        hint.append(", but none is an answer to the link's requests");
        return hint;
    }
    return {};
}

bool XPlaneLink::KeepUp() {
    TakeWaitingDatagrams();
    return !Silent();
}

std::optional<bool> XPlaneLink::IdentButton() {
    if (!simulatorAddress_) {
        return std::nullopt;
    }
    if (!identSubscribed_) {
        const Subscription subscription{kXPlaneFrequency, kXPlaneIdentIndex, kXPlaneIdentDataref};
        identSubscribed_ = socket_->SendTo(*simulatorAddress_, EncodeSubscription(subscription));
    }
    TakeWaitingDatagrams();
    if (!ident_) {
        return std::nullopt;
    }
    return *ident_ != 0.0f;
}

SampleRead XPlaneLink::ReadSample() {
    TakeWaitingDatagrams();
    if (Silent()) {
        return SampleRead::Lost();
    }
    const std::optional<FlightSample> sample = CompleteSet();
    return sample ? SampleRead::Of(*sample) : SampleRead::Missed();
}

void XPlaneLink::Close() {
    if (!simulatorAddress_) {
        return;
    }
    SendSubscriptions(0);
    if (identSubscribed_) {
        socket_->SendTo(*simulatorAddress_,
                        EncodeSubscription({0, kXPlaneIdentIndex, kXPlaneIdentDataref}));
    }
    socket_->Close();
    // Counted for this connection alone: a run may see the simulator come and go.
    const XPlaneInputCounts counts = InputCounts();
    environment_.events.Diagnostic(DescribeXPlaneInputCounts(Since(counts, toldCounts_)));
    toldCounts_ = counts;
    simulatorAddress_.reset();
    values_ = {};
    identSubscribed_ = false;
    ident_.reset();
    lastTaken_.reset();
}

XPlaneInputCounts XPlaneLink::InputCounts() const {
    std::lock_guard lock(countsMutex_);
    return counts_;
}

bool XPlaneLink::OpenSocket() {
    simulatorAddress_ = ResolveUdpAddress(simulator_);
    if (!simulatorAddress_) {
        openProblem_ = "Cannot find the X-Plane host \"" + simulator_.host + "\"";
        return false;
    }
    if (!socket_->Open(UdpAddress::AnyOf(simulatorAddress_->family))) {
        openProblem_ = "Cannot open a UDP socket for X-Plane";
        simulatorAddress_.reset();
        return false;
    }
    openProblem_.clear();
    return true;
}

bool XPlaneLink::SendSubscriptions(std::int32_t frequency) {
    bool allSent = true;
    for (std::size_t index = 0; index < kXPlanePositionDatarefs.size(); ++index) {
        const Subscription subscription{frequency, static_cast<std::int32_t>(index),
                                        kXPlanePositionDatarefs[index]};
        allSent = socket_->SendTo(*simulatorAddress_, EncodeSubscription(subscription)) && allSent;
    }
    return allSent;
}

void XPlaneLink::TakeWaitingDatagrams() {
    for (int taken = 0; simulatorAddress_ && taken < kMaxDatagramsPerPass; ++taken) {
        const std::optional<Datagram> datagram = socket_->Receive();
        if (!datagram) {
            return;
        }
        Take(*datagram);
    }
}

void XPlaneLink::Take(const Datagram& datagram) {
    if (datagram.sender != *simulatorAddress_) {
        lastOtherSender_ = datagram.sender;
        return Count(&XPlaneInputCounts::otherSender);
    }
    const DecodedValues decoded = DecodeValues(datagram.bytes);
    if (decoded.problem == ValuesProblem::WrongHeader) {
        return Count(&XPlaneInputCounts::wrongHeader);
    }
    if (decoded.problem == ValuesProblem::WrongSize) {
        return Count(&XPlaneInputCounts::wrongSize);
    }
    for (const IndexedValue& value : decoded.values) {
        if (!KnownIndex(value.index)) {
            return Count(&XPlaneInputCounts::unknownIndex);
        }
        if (!std::isfinite(value.value)) {
            return Count(&XPlaneInputCounts::notFinite);
        }
    }
    for (const IndexedValue& value : decoded.values) {
        if (value.index == kXPlaneIdentIndex) {
            ident_ = value.value;
        } else {
            values_[static_cast<std::size_t>(value.index)] = value.value;
        }
    }
    lastTaken_ = clock_();
    Count(&XPlaneInputCounts::taken);
}

// The index of the IDENT light is ours only while it is subscribed.
bool XPlaneLink::KnownIndex(std::int32_t index) const {
    return (index >= 0 && static_cast<std::size_t>(index) < kXPlanePositionDatarefs.size()) ||
           (index == kXPlaneIdentIndex && identSubscribed_);
}

void XPlaneLink::Count(std::uint64_t XPlaneInputCounts::*field) {
    std::lock_guard lock(countsMutex_);
    ++(counts_.*field);
}

bool XPlaneLink::Silent() const {
    return !lastTaken_ || clock_() - *lastTaken_ >= kSilenceLimit;
}

std::optional<FlightSample> XPlaneLink::CompleteSet() const {
    for (const std::optional<float>& value : values_) {
        if (!value) {
            return std::nullopt;
        }
    }
    return FlightSample{*values_[Latitude], *values_[Longitude],
                        static_cast<double>(*values_[Elevation]) * kFeetPerMetre,
                        *values_[TrueHeading]};
}

std::unique_ptr<XPlaneLink> MakeXPlaneLink(const NetworkEndpoint& simulator,
                                           LinkEnvironment& environment) {
    return std::make_unique<XPlaneLink>(simulator, environment, MakeUdpSocket());
}

}  // namespace lumeridan
