#include "links/flightgear/FlightGearLink.h"

#include <chrono>

#include "links/flightgear/FlightGearJson.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kWaitingText = "Waiting for connection with FlightGear...";
constexpr const char* kConnectedText = "Connected with FlightGear!";
constexpr const char* kLostText = "Lost connection with FlightGear!";

constexpr const char* kPositionPath = "/json/position";
constexpr const char* kHeadingPath = "/json/orientation/heading-deg";
constexpr const char* kShowMessagePath = "/run.cgi?value=show-message";

constexpr auto kRetryPause = 3000ms;
constexpr auto kPassPause = 100ms;

}  // namespace

FlightGearLink::FlightGearLink(LinkEnvironment& environment, FlightGearEndpoint endpoint,
                               FlightGearLimits limits)
    : environment_(environment), limits_(limits), endpoint_(std::move(endpoint)) {}

int FlightGearLink::Run() {
    environment_.status.Publish(kWaitingText);
    if (WaitForConnection()) {
        environment_.status.Publish(kConnectedText);
        ServeTicks();
    }
    return 0;
}

bool FlightGearLink::WaitForConnection() {
    while (!ReadSample()) {
        if (!SleepUnlessStopped(environment_, kRetryPause)) {
            return false;
        }
    }
    return !environment_.flags.stopRequested;
}

void FlightGearLink::ServeTicks() {
    bool lost = false;
    while (!environment_.flags.stopRequested) {
        if (environment_.flags.tickPending) {
            ServeTick(lost);
            environment_.flags.tickPending = false;
        }
        environment_.sleeper.Sleep(kPassPause);
    }
}

void FlightGearLink::ServeTick(bool& lost) {
    const std::optional<FlightSample> sample = ReadSample();
    if (sample) {
        if (lost) {
            environment_.status.Publish(kConnectedText);
            lost = false;
        }
        environment_.processSample(*sample);
    } else if (!lost && !environment_.flags.stopRequested) {
        // A read cut short by a stop says nothing about the simulator.
        environment_.status.Publish(kLostText);
        lost = true;
    }
}

std::optional<FlightSample> FlightGearLink::ReadSample() const {
    const FlightGearHttp http = Http();
    const std::optional<std::string> position = http.Get(kPositionPath);
    std::optional<FlightSample> sample = position ? ParsePositionNode(*position) : std::nullopt;
    if (!sample) {
        return std::nullopt;
    }
    const std::optional<std::string> heading = http.Get(kHeadingPath);
    const std::optional<double> trueHeading = heading ? ParseHeadingNode(*heading) : std::nullopt;
    if (!trueHeading) {
        return std::nullopt;
    }
    sample->trueHeading = *trueHeading;
    return sample;
}

bool FlightGearLink::ShowText(const char* text, std::int32_t displaySec) const {
    if (text == nullptr) {
        return false;
    }
    return Http().Post(kShowMessagePath, MakeShowMessageArguments(text, displaySec)).has_value();
}

void FlightGearLink::SetEndpoint(FlightGearEndpoint endpoint) {
    std::lock_guard lock(endpointMutex_);
    endpoint_ = std::move(endpoint);
}

FlightGearEndpoint FlightGearLink::Endpoint() const {
    std::lock_guard lock(endpointMutex_);
    return endpoint_;
}

FlightGearHttp FlightGearLink::Http() const {
    return FlightGearHttp(Endpoint(), limits_,
                          [&flags = environment_.flags] { return bool(flags.stopRequested); });
}
