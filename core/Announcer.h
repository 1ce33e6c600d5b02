#pragma once

#include <cstdint>
#include <string>

#include "FlightSample.h"
#include "PoiRecord.h"
#include "Wording.h"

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

// What the core decided for one sample: the line and everything it was made from, so that each
// output (the simulator's text, speech, the window) can word or draw it its own way.
struct Announcement {
    PoiKind kind = PoiKind::LargestCity;
    std::string text;  // at most kMaxLineLength bytes, in wording
    std::int32_t displaySec = 0;
    std::int32_t clock = 0;
    std::int32_t distanceNm = 0;
    PoiRecord landmark;
    FlightSample sample;           // the aircraft's position the line was made for
    double exactDistanceNm = 0.0;  // what distanceNm was cut from, for the other units
    Wording wording{};
};

// The line shown for announcement, in its wording: at most kMaxLineLength bytes. English cuts
// after exactly that many bytes, as the line always has; the other languages, whose own words
// are not ASCII, never inside a UTF-8 character.
std::string ShownLine(const Announcement& announcement);
// The English line in nautical miles announcing record for kind.
std::string FormatAnnouncement(PoiKind kind, std::int32_t clock, std::int32_t distanceNm,
                               const PoiRecord& record);

// The words a line is spoken in, made from its fields rather than read off its text, so that a
// voice says "nautical miles" and "people" instead of spelling "NM" or reading brackets:
// "Largest city, 9 o'clock, 37 nautical miles: Southend-on-Sea, England, United Kingdom.
// 295,310 people.", "Größte Stadt, 2 Uhr, 28 Kilometer: Reading, England. 174.224 Einwohner."
std::string SpokenForm(const Announcement& announcement);

// value with separator between each group of three digits: "295,310", "-1,200".
std::string WithThousandsSeparators(long long value, char separator = ',');

}  // namespace lumeridan
