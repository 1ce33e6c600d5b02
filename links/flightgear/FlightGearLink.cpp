#include "links/flightgear/FlightGearLink.h"

#include "links/flightgear/FlightGearJson.h"

namespace lumeridan {

namespace {

constexpr const char* kPositionPath = "/json/position";
constexpr const char* kHeadingPath = "/json/orientation/heading-deg";
constexpr const char* kIdentPath = "/json/instrumentation/transponder/inputs/ident-btn";
constexpr const char* kShowMessagePath = "/run.cgi?value=show-message";

}  // namespace

FlightGearLink::FlightGearLink(NetworkEndpoint endpoint, std::stop_token stop,
                               FlightGearLimits limits)
    : endpoint_(std::move(endpoint)), stop_(std::move(stop)), limits_(limits) {}

SampleRead FlightGearLink::ReadSample() {
    const std::optional<FlightSample> sample = ReadPosition();
    return sample ? SampleRead::Of(*sample) : SampleRead::Lost();
}

std::optional<bool> FlightGearLink::IdentButton() {
    const std::optional<std::string> ident = Http().Get(kIdentPath);
    return ident ? ParseSwitchNode(*ident) : std::nullopt;
}

std::optional<FlightSample> FlightGearLink::ReadPosition() const {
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

bool FlightGearLink::ShowText(const Announcement& announcement) {
    return Http()
        .Post(kShowMessagePath,
              MakeShowMessageArguments(announcement.text, announcement.displaySec))
        .has_value();
}

FlightGearHttp FlightGearLink::Http() const {
    return FlightGearHttp(endpoint_, limits_, stop_);
}

}  // namespace lumeridan
