#include "tools/simconnect/SimConnectReplayOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

const char* const kSimConnectReplayUsage =
    "usage: lumeridan-simconnect-replay [options] --replay-track TRACK\n"
    "  --replay-track FILE  the flight to replay (default: $LUMERIDAN_REPLAY_TRACK)\n"
    "  --period SEC         raise the announcement tick every SEC seconds (default 0: on every\n"
    "                       100 ms pass of the worker)\n"
    "  --data-dir DIR       directory where the three data files are opened (default: the "
    "current directory)\n"
    "  --range NM           scanRangeNm (default 100)\n"
    "  --front-only | --front-and-back    frontOnly (default front-only)\n"
    "  --suppress-below FT  suppressBelowFt (default 10000)\n"
    "  --display SEC        displaySec (default 10)\n"
    "  --kinds MASK         kindMask, decimal (default 63)\n"
    "  --no-pauses          skip the core's pauses (the worker keeps its 100 ms pacing)\n"
    "  --help               show this help\n"
    "Each line shown is printed as [<duration> s, <size> bytes] <text>; the run ends at the\n"
    "quit notice that follows the track's last sample.\n";

namespace {

SimConnectReplayOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

std::optional<std::chrono::seconds> ParsePeriod(const std::string& text) {
    std::int32_t seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds, 10);
    if (error != std::errc() || stop != end || seconds < 0) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

}  // namespace

SimConnectReplayOptionsResult ParseSimConnectReplayOptions(
    const std::vector<std::string>& arguments, const std::string& defaultTrack) {
    SimConnectReplayOptions options;
    std::string trackPath = defaultTrack;
    // The settings options are lumeridan-replay's; this tool's own are taken out first.
    std::vector<std::string> replayArguments;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        const bool ownOption = argument == "--replay-track" || argument == "--period";
        if (argument == "--link-mode") {
            return Refused(argument + ": lines are always shown through the SimConnect link");
        }
        if (!ownOption) {
            replayArguments.push_back(argument);
            continue;
        }
        if (at + 1 == arguments.size()) {
            return Refused(argument + ": missing value");
        }
        const std::string& value = arguments[++at];
        if (argument == "--replay-track") {
            trackPath = value;
        } else if (const auto period = ParsePeriod(value)) {
            options.tickPeriod = *period;
        } else {
            return Refused(argument + ": not a whole number of seconds: \"" + value + "\"");
        }
    }
    const bool help = std::find(arguments.begin(), arguments.end(), "--help") != arguments.end();
    if (trackPath.empty() && !help) {
        return Refused("--replay-track: missing");
    }
    replayArguments.push_back(trackPath);
    ReplayOptionsResult parsed = ParseReplayOptions(replayArguments);
    if (parsed.error) {
        return Refused(*parsed.error);
    }
    options.replay = std::move(parsed.options);
    options.replay.settings.linkMode = LinkSimConnect;
    return {options, std::nullopt};
}
