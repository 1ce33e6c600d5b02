#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tools/replay/ReplayOptions.h"

// What one run of lumeridan-simconnect-replay was asked to do: the options of lumeridan-replay
// (the track given with --replay-track) and how often the announcement tick is raised.
struct SimConnectReplayOptions {
    ReplayOptions replay;
    // Zero: a tick for every pass of the worker, as fast as its pacing allows.
    std::chrono::seconds tickPeriod{0};
};

struct SimConnectReplayOptionsResult {
    SimConnectReplayOptions options;
    std::optional<std::string> error;  // names the offending option or argument
};

// Parses the command-line arguments (without the program name). defaultTrack is used when no
// --replay-track is given (the program passes LUMERIDAN_REPLAY_TRACK).
SimConnectReplayOptionsResult ParseSimConnectReplayOptions(
    const std::vector<std::string>& arguments, const std::string& defaultTrack);

extern const char* const kSimConnectReplayUsage;
