#pragma once

#include <cstdint>
#include <string>

#include "FlightSample.h"
#include "PoiRecord.h"

namespace lumeridan {

// The six announcement kinds; bit k of kindMask enables kind k.
enum class PoiKind : std::int32_t {
    LargestCity = 0,
    NearestCity = 1,
    HighestMountain = 2,
    NearestMountain = 3,
    GreatestOther = 4,
    NearestOther = 5,
};

constexpr std::int32_t kPoiKindCount = 6;

// The kind as people and files name it: lumeridan-cli --kinds, the flight log, the web page's JSON
// ("largest-city", "nearest-other", ...).
const char* PoiKindName(PoiKind kind);
constexpr std::size_t kMaxLineLength = 124;

// The line announcing record for kind: at most kMaxLineLength characters.
std::string FormatAnnouncement(PoiKind kind, std::int32_t clock, std::int32_t distanceNm,
                               const PoiRecord& record);

// What the core decided for one sample: the line and everything it was made from, so that each
// output (the simulator's text, speech, the window) can word or draw it its own way.
struct Announcement {
    PoiKind kind = PoiKind::LargestCity;
    std::string text;  // at most kMaxLineLength characters
    std::int32_t displaySec = 0;
    std::int32_t clock = 0;
    std::int32_t distanceNm = 0;
    PoiRecord landmark;
    FlightSample sample;  // the aircraft's position the line was made for
};

}  // namespace lumeridan
