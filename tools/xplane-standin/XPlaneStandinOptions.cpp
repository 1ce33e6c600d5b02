#include "tools/xplane-standin/XPlaneStandinOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

const char* const kXPlaneStandinUsage =
    "usage: lumeridan-xplane-standin [options]\n"
    "Answers X-Plane RREF subscriptions over UDP from a recorded track, as the simulator would.\n"
    "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
    "  --port N              UDP port (default 49000; 0: any free one)\n"
    "  --track FILE          track file to fly (default: parked at 0,0)\n"
    "  --sample-sec S        seconds per track sample (default 1); the last sample is held\n"
    "  --silent-after S      answer nothing after S seconds\n"
    "  --restart-after S     after S seconds forget every subscription and be away for\n"
    "  --down-sec S          S seconds (default 8), as a restarted simulator would\n"
    "  --garbage             send a malformed datagram before each answer\n"
    "  --foreign             send each answer, with other values, from a second port as well\n"
    "  --help                show this help\n"
    "The first line on standard output is \"listening on ADDRESS:PORT\"; each subscription,\n"
    "restart and fall into silence is reported on a line of its own.\n";

namespace {

using ValueSetter = std::function<bool(XPlaneStandinOptions&, const std::string&)>;

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

ValueSetter SecondsInto(double XPlaneStandinOptions::*field) {
    return [field](XPlaneStandinOptions& options, const std::string& text) {
        const std::optional<double> value = ParseSeconds(text);
        options.*field = value.value_or(0.0);
        return value.has_value();
    };
}

ValueSetter OptionalSecondsInto(std::optional<double> XPlaneStandinOptions::*field) {
    return [field](XPlaneStandinOptions& options, const std::string& text) {
        options.*field = ParseSeconds(text);
        return (options.*field).has_value();
    };
}

const std::map<std::string, ValueSetter>& OptionsWithValue() {
    static const std::map<std::string, ValueSetter> options = {
        {"--host",
         [](XPlaneStandinOptions& options, const std::string& text) {
             options.host = text;
             return !text.empty();
         }},
        {"--port",
         [](XPlaneStandinOptions& options, const std::string& text) {
             const char* end = text.data() + text.size();
             const auto [stop, error] = std::from_chars(text.data(), end, options.port, 10);
             return error == std::errc() && stop == end;
         }},
        {"--track",
         [](XPlaneStandinOptions& options, const std::string& text) {
             options.trackPath = text;
             return true;
         }},
        {"--sample-sec",
         [](XPlaneStandinOptions& options, const std::string& text) {
             return SecondsInto(&XPlaneStandinOptions::sampleSec)(options, text) &&
                    options.sampleSec > 0.0;
         }},
        {"--silent-after", OptionalSecondsInto(&XPlaneStandinOptions::silentAfterSec)},
        {"--restart-after", OptionalSecondsInto(&XPlaneStandinOptions::restartAfterSec)},
        {"--down-sec", SecondsInto(&XPlaneStandinOptions::downSec)},
    };
    return options;
}

bool ApplyFlag(const std::string& name, XPlaneStandinOptions& options) {
    if (name == "--garbage") {
        options.garbage = true;
    } else if (name == "--foreign") {
        options.foreign = true;
    } else if (name == "--help") {
        options.help = true;
    } else {
        return false;
    }
    return true;
}

XPlaneStandinOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

XPlaneStandinOptionsResult ParseXPlaneStandinOptions(const std::vector<std::string>& arguments) {
    XPlaneStandinOptions options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (ApplyFlag(argument, options)) {
            continue;
        }
        const auto withValue = OptionsWithValue().find(argument);
        if (withValue == OptionsWithValue().end()) {
            return Refused(argument + ": unknown option");
        }
        if (at + 1 == arguments.size()) {
            return Refused(argument + ": missing value");
        }
        const std::string& value = arguments[++at];
        if (!withValue->second(options, value)) {
            return Refused(argument + ": not a valid value: \"" + value + "\"");
        }
    }
    return {options, std::nullopt};
}
