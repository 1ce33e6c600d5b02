#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FlightSample.h"

namespace lumeridan {

// A recorded flight: one sample a line, "latitude,longitude,altitudeFt,trueHeading" in decimal,
// the latitude within +-90 and the longitude within +-180. Empty lines and lines starting with
// '#' are skipped. The replay tool and the simulator stand-ins read this format.

// A sample line is some 40 characters; anything far longer is not a track.
constexpr std::size_t kLongestTrackLine = 1024;

struct TrackError {
    std::size_t lineNumber = 0;  // from 1; 0 when the file itself cannot be read
    std::string reason;
};

struct TrackParseResult {
    std::vector<FlightSample> samples;  // in file order; empty when error is set
    std::optional<TrackError> error;    // the first malformed line, if any
};

// "path:line: reason", or "path: reason" for an error of the whole file.
std::string DescribeTrackError(const std::string& path, const TrackError& error);

// Parses the text of a track file. A malformed line rejects the whole track.
TrackParseResult ParseTrack(std::string_view text);

// Reads and parses the track file at path one line at a time. Anything but a regular file is
// refused (a device or a pipe may never end), and so is a line longer than kLongestTrackLine.
TrackParseResult ReadTrackFile(const std::string& path);

}  // namespace lumeridan
