#include "links/xplane/XPlaneLink.h"

#include <cmath>

#include "links/common/LinkWorker.h"
#include "links/xplane/XPlaneProtocol.h"

using namespace std::chrono_literals;

namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr auto kOpenStep = 50ms;
// A bound on one pass, so that a flood of datagrams cannot hold the worker from its stop.
constexpr int kMaxDatagramsPerPass = 1000;

enum DatarefIndex : std::size_t { Latitude, Longitude, Elevation, TrueHeading };

bool KnownIndex(std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < kXPlanePositionDatarefs.size();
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
    for (auto waited = 0ms;; waited += kOpenStep) {
        TakeWaitingDatagrams();
        if (CompleteSet()) {
            return true;
        }
        if (waited >= kOpenWait || !SleepUnlessStopped(environment_, kOpenStep)) {
            return false;
        }
    }
}

bool XPlaneLink::KeepUp() {
    TakeWaitingDatagrams();
    return !Silent();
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
    socket_->Close();
    environment_.events.Diagnostic(DescribeXPlaneInputCounts(InputCounts()));
    simulatorAddress_.reset();
    values_ = {};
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
        values_[static_cast<std::size_t>(value.index)] = value.value;
    }
    lastTaken_ = clock_();
    Count(&XPlaneInputCounts::taken);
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
