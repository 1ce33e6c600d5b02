#include "tools/xplane-standin/XPlaneStandin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "links/xplane/XPlaneProtocol.h"

namespace lumeridan {

namespace {

constexpr double kMetresPerFoot = 1.0 / 3.28084;
// What a --foreign answer says instead: plainly not the track, so that a test sees it leak.
constexpr float kForeignValue = 12345.0f;

// How long a transponder squawks ident after its button was pressed.
constexpr double kIdentSec = 18.0;

std::optional<float> ValueOf(const std::string& path, const FlightSample& sample, bool ident) {
    if (path == "sim/cockpit2/radios/indicators/transponder_id") {
        return ident ? 1.0f : 0.0f;
    }
    if (path == "sim/flightmodel/position/latitude") {
        return static_cast<float>(sample.latitude);
    }
    if (path == "sim/flightmodel/position/longitude") {
        return static_cast<float>(sample.longitude);
    }
    if (path == "sim/flightmodel/position/elevation") {
        return static_cast<float>(sample.altitudeFt * kMetresPerFoot);
    }
    if (path == "sim/flightmodel/position/true_psi") {
        return static_cast<float>(sample.trueHeading);
    }
    return std::nullopt;  // a dataref this stand-in does not know: nothing is sent for it
}

// One of each kind of fault a careless sender could make, in turn.
std::vector<std::uint8_t> Garbage(unsigned kind) {
    const IndexedValue value{0, 1.0f};
    std::vector<std::uint8_t> bytes = EncodeValues({&value, 1});
    switch (kind % 4) {
        case 0:
            bytes[0] = 'X';  // not an answer at all
            break;
        case 1:
            bytes.push_back(0);  // one byte too many
            break;
        case 2:
            bytes = EncodeValues(std::vector<IndexedValue>{{99, 1.0f}});
            break;
        default:
            bytes = EncodeValues(
                std::vector<IndexedValue>{{0, std::numeric_limits<float>::quiet_NaN()}});
            break;
    }
    return bytes;
}

}  // namespace

XPlaneStandin::XPlaneStandin(const XPlaneStandinOptions& options, std::vector<FlightSample> track,
                             UdpSocket& socket, UdpSocket& foreign, std::ostream& log,
                             TimePoint start)
    : options_(options),
      track_(std::move(track)),
      socket_(socket),
      foreign_(foreign),
      log_(log),
      start_(start) {}

void XPlaneStandin::Serve(TimePoint now) {
    EnterPhase(PhaseAt(now));
    if (phase_ != Phase::Serving) {
        // Requests are dropped unread, as by a simulator that is not there.
        while (socket_.Receive()) {
        }
        return;
    }
    TakeRequests(now);
    for (auto& [address, client] : clients_) {
        if (client.frequency > 0 && now >= client.nextAnswer) {
            Answer(address, client, now);
        }
    }
}

XPlaneStandin::Phase XPlaneStandin::PhaseAt(TimePoint now) const {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (options_.silentAfterSec && seconds >= *options_.silentAfterSec) {
        return Phase::Silent;
    }
    if (options_.restartAfterSec && seconds >= *options_.restartAfterSec &&
        seconds < *options_.restartAfterSec + options_.downSec) {
        return Phase::Restarting;
    }
    return Phase::Serving;
}

void XPlaneStandin::EnterPhase(Phase phase) {
    if (phase == phase_) {
        return;
    }
    static constexpr const char* kNames[] = {"serving", "restarting", "silent"};
    log_ << kNames[static_cast<int>(phase)] << std::endl;
    if (phase == Phase::Restarting) {
        clients_.clear();  // a restarted simulator knows no subscriptions
    }
    phase_ = phase;
}

void XPlaneStandin::TakeRequests(TimePoint now) {
    while (const std::optional<Datagram> datagram = socket_.Receive()) {
        const std::optional<Subscription> request = DecodeSubscription(datagram->bytes);
        if (request) {
            Subscribe(datagram->sender, request->frequency, request->index, request->path, now);
        }
    }
}

void XPlaneStandin::Subscribe(const UdpAddress& address, std::int32_t frequency, std::int32_t index,
                              const std::string& path, TimePoint now) {
    log_ << "subscription from port " << address.port << ": " << index << " " << path << " "
         << frequency << std::endl;
    Client& client = ClientAt(address);
    if (frequency > 0) {
        client.paths[index] = path;
        client.frequency = std::max(client.frequency, frequency);
        client.nextAnswer = std::min(client.nextAnswer, now);
    } else {
        client.paths.erase(index);
        client.frequency = client.paths.empty() ? 0 : client.frequency;
    }
}

XPlaneStandin::Client& XPlaneStandin::ClientAt(const UdpAddress& address) {
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [&](const auto& entry) { return entry.first == address; });
    if (found != clients_.end()) {
        return found->second;
    }
    return clients_.emplace_back(address, Client{{}, 0, TimePoint::max()}).second;
}

void XPlaneStandin::Answer(const UdpAddress& address, Client& client, TimePoint now) {
    const FlightSample sample = SampleAt(now);
    const bool ident = IdentAt(now);
    std::vector<IndexedValue> values;
    std::vector<IndexedValue> foreignValues;
    for (const auto& [index, path] : client.paths) {
        if (const std::optional<float> value = ValueOf(path, sample, ident)) {
            values.push_back({index, *value});
            foreignValues.push_back({index, kForeignValue});
        }
    }
    if (values.empty()) {
        return;
    }
    if (options_.garbage) {
        socket_.SendTo(address, Garbage(garbageSent_++));
    }
    if (options_.foreign) {
        foreign_.SendTo(address, EncodeValues(foreignValues));
    }
    socket_.SendTo(address, EncodeValues(values));
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / client.frequency));
    client.nextAnswer = std::max(client.nextAnswer + period, now);
}

bool XPlaneStandin::IdentAt(TimePoint now) const {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    return options_.identAfterSec && seconds >= *options_.identAfterSec &&
           seconds < *options_.identAfterSec + kIdentSec;
}

FlightSample XPlaneStandin::SampleAt(TimePoint now) const {
    if (track_.empty()) {
        return {};
    }
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const auto step = static_cast<std::size_t>(seconds / options_.sampleSec);
    return track_[std::min(step, track_.size() - 1)];
}

}  // namespace lumeridan
