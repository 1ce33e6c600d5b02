#include "Announcer.h"

#include <array>
#include <cstdio>

namespace lumeridan {

namespace {

constexpr std::size_t kFormatAreaSize = 1024;

constexpr std::array<const char*, kPoiKindCount> kFormats = {
    "Largest City : [%d o'clock, %d NM] %s (%s) - %d people",
    "Nearest City : [%d o'clock, %d NM] %s (%s) - %d people",
    "Highest Mountain : [%d o'clock, %d NM] %s (%s) - %dm",
    "Nearest Mountain : [%d o'clock, %d NM] %s (%s) - %dm",
    "Greatest Other : [%d o'clock, %d NM] %s (%s) - %d",
    "Nearest Other : [%d o'clock, %d NM] %s (%s) - %d",
};

}  // namespace

std::string FormatAnnouncement(PoiKind kind, std::int32_t clock, std::int32_t distanceNm,
                               const PoiRecord& record) {
    // snprintf keeps the start of a line too long for the area, so a line that would overflow
    // it is still shown as its first kMaxLineLength characters.
    std::array<char, kFormatAreaSize> area{};
    std::snprintf(area.data(), area.size(), kFormats[static_cast<std::size_t>(kind)], clock,
                  distanceNm, record.name.c_str(), record.region.c_str(), record.value);
    area[kMaxLineLength] = '\0';
    return area.data();
}

const char* PoiKindName(PoiKind kind) {
    static constexpr const char* kNames[kPoiKindCount] = {
        "largest-city",     "nearest-city",   "highest-mountain",
        "nearest-mountain", "greatest-other", "nearest-other",
    };
    return kNames[static_cast<std::size_t>(kind)];
}

}  // namespace lumeridan
