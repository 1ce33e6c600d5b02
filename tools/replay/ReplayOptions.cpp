#include "tools/replay/ReplayOptions.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

const char* const kReplayUsage =
    "usage: lumeridan-replay [options] TRACK\n"
    "  --data-dir DIR       directory where the three data files are opened (default: the "
    "current directory)\n"
    "  --link-mode N        linkMode (default 1); 0 and 1 show lines, any other value shows "
    "nothing\n"
    "  --range NM           scanRangeNm (default 100; any 32-bit value is taken)\n"
    "  --front-only | --front-and-back    frontOnly (default front-only)\n"
    "  --suppress-below FT  suppressBelowFt (default 10000)\n"
    "  --display SEC        displaySec (default 10)\n"
    "  --kinds MASK         kindMask, decimal (default 63)\n"
    "  --no-pauses          skip every timed pause\n"
    "  --picture DIR        also write the radar picture of each line shown to\n"
    "                       DIR/<sample index>.png\n"
    "  --help               show this help\n"
    "TRACK: one sample a line, latitude,longitude,altitudeFt,trueHeading; empty lines and lines\n"
    "starting with # are skipped. Each line shown is printed as <sample index><TAB><text>.\n";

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

using ValueSetter = std::function<bool(ReplayOptions&, const std::string&)>;

template <typename Integer>
ValueSetter WholeNumberInto(Integer DialogSettings::*field) {
    return [field](ReplayOptions& options, const std::string& text) {
        const std::optional<Integer> value = ParseWhole<Integer>(text);
        if (value) {
            options.settings.*field = *value;
        }
        return value.has_value();
    };
}

const std::map<std::string, ValueSetter>& OptionsWithValue() {
    static const std::map<std::string, ValueSetter> options = {
        {"--data-dir",
         [](ReplayOptions& options, const std::string& text) {
             options.dataDirectory = text;
             return true;
         }},
        {"--link-mode",
         [](ReplayOptions& options, const std::string& text) {
             const std::optional<std::int32_t> value = ParseWhole<std::int32_t>(text);
             options.linkMode = value.value_or(options.linkMode);
             return value.has_value();
         }},
        {"--picture",
         [](ReplayOptions& options, const std::string& text) {
             options.pictureDirectory = text;
             return true;
         }},
        {"--range", WholeNumberInto(&DialogSettings::scanRangeNm)},
        {"--suppress-below", WholeNumberInto(&DialogSettings::suppressBelowFt)},
        {"--display", WholeNumberInto(&DialogSettings::displaySec)},
        {"--kinds", WholeNumberInto(&DialogSettings::kindMask)},
    };
    return options;
}

// Handles an option without a value; false when name is not one.
bool ApplyFlag(const std::string& name, ReplayOptions& options) {
    if (name == "--front-only" || name == "--front-and-back") {
        options.settings.frontOnly = name == "--front-only" ? 1 : 0;
    } else if (name == "--no-pauses") {
        options.pauses = false;
    } else if (name == "--help") {
        options.help = true;
    } else {
        return false;
    }
    return true;
}

ReplayOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

ReplayOptionsResult ParseReplayOptions(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    bool haveTrack = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (ApplyFlag(argument, options)) {
            continue;
        }
        const auto withValue = OptionsWithValue().find(argument);
        if (withValue != OptionsWithValue().end()) {
            if (at + 1 == arguments.size()) {
                return Refused(argument + ": missing value");
            }
            const std::string& value = arguments[++at];
            if (!withValue->second(options, value)) {
                return Refused(argument + ": not a valid 32-bit decimal number: \"" + value + "\"");
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Refused(argument + ": unknown option");
        } else if (haveTrack) {
            return Refused(argument + ": only one TRACK may be given");
        } else {
            options.trackPath = argument;
            haveTrack = true;
        }
    }
    if (!haveTrack && !options.help) {
        return Refused("TRACK: missing");
    }
    return {options, std::nullopt};
}
