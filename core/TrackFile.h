#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FlightSample.h"

// A recorded flight: one sample a line, "latitude,longitude,altitudeFt,trueHeading" in decimal.
// Empty lines and lines starting with '#' are skipped. The replay tool and the simulator
// stand-ins read this format.

struct TrackError {
    std::size_t lineNumber = 0;  // from 1; 0 when the file itself cannot be read
    std::string reason;
};

struct TrackParseResult {
    std::vector<FlightSample> samples;  // in file order; empty when error is set
    std::optional<TrackError> error;    // the first malformed line, if any
};

// Parses the text of a track file. A malformed line rejects the whole track.
TrackParseResult ParseTrack(std::string_view text);

// Reads and parses the track file at path.
TrackParseResult ReadTrackFile(const std::string& path);
