#include "tools/flightgear/FlightGearToolOptions.h"

#include <charconv>
#include <functional>
#include <map>

const char* const kFlightGearToolUsage =
    "usage: lumeridan-flightgear [options]\n"
    "Announces landmarks in a running FlightGear started with --httpd=PORT.\n"
    "  --flightgear HOST:PORT  FlightGear's property server (default: $LUMERIDAN_FLIGHTGEAR,\n"
    "                       else 127.0.0.1:5400)\n"
    "  --data-dir DIR       directory where the three data files are opened (default: the "
    "current directory)\n"
    "  --period SEC         seconds between announcements, 1 or more (default 120); the first\n"
    "                       comes at once\n"
    "  --range NM           scan range (default 100)\n"
    "  --front-only | --front-and-back    where to look (default front-only)\n"
    "  --suppress-below FT  announce nothing below this altitude (default 10000)\n"
    "  --display SEC        seconds a line stays on screen (default 10)\n"
    "  --kinds MASK         enabled kinds, decimal bit mask (default 63)\n"
    "  --ticks N            end after N announcement periods (default 0: until interrupted)\n"
    "  --help               show this help\n"
    "Each line shown is printed on standard output; the link's status and lines the simulator\n"
    "did not take go to standard error.\n";

namespace {

template <typename Integer>
std::optional<Integer> ParseWhole(const std::string& text) {
    Integer value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Stores the value of an option; false when it cannot be read.
using ValueSetter = std::function<bool(FlightGearToolOptions&, const std::string&)>;

template <typename Integer>
ValueSetter SettingInto(Integer DialogSettings::*field, Integer lowest) {
    return [field, lowest](FlightGearToolOptions& options, const std::string& text) {
        const std::optional<Integer> value = ParseWhole<Integer>(text);
        if (value && *value >= lowest) {
            options.settings.*field = *value;
        }
        return value && *value >= lowest;
    };
}

const std::map<std::string, ValueSetter>& OptionsWithValue() {
    static const std::map<std::string, ValueSetter> options = {
        {"--flightgear",
         [](FlightGearToolOptions& options, const std::string& text) {
             options.endpoint = ParseFlightGearEndpoint(text);
             return options.endpoint.has_value();
         }},
        {"--data-dir",
         [](FlightGearToolOptions& options, const std::string& text) {
             options.dataDirectory = text;
             return true;
         }},
        {"--period", SettingInto(&DialogSettings::periodSec, 1)},
        {"--range", SettingInto(&DialogSettings::scanRangeNm, 0)},
        {"--suppress-below", SettingInto(&DialogSettings::suppressBelowFt, INT32_MIN)},
        {"--display", SettingInto(&DialogSettings::displaySec, 0)},
        {"--kinds", SettingInto(&DialogSettings::kindMask, 0u)},
        {"--ticks",
         [](FlightGearToolOptions& options, const std::string& text) {
             const auto value = ParseWhole<std::uint32_t>(text);
             options.ticks = value.value_or(0);
             return value.has_value();
         }},
    };
    return options;
}

// Handles an option without a value; false when name is not one.
bool ApplyFlag(const std::string& name, FlightGearToolOptions& options) {
    if (name == "--front-only" || name == "--front-and-back") {
        options.settings.frontOnly = name == "--front-only" ? 1 : 0;
    } else if (name == "--help") {
        options.help = true;
    } else {
        return false;
    }
    return true;
}

FlightGearToolOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

FlightGearToolOptionsResult ParseFlightGearToolOptions(const std::vector<std::string>& arguments) {
    FlightGearToolOptions options;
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
