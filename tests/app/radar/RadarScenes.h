#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/RadarSnapshot.h"

// Landmarks put where a test wants them: at a clock position (hours from the nose) and a
// distance from an aircraft at 0, 0 flying north, where one degree is 60 NM both ways.
inline PoiRecord AtClock(double hours, double nm, std::int32_t value, std::string name) {
    constexpr double kPi = 3.14159265358979323846;
    // Half a degree on, so that whole-degree truncation keeps the intended hour.
    const double radians = (hours * 30.0 + 0.5) * kPi / 180.0;
    return PoiRecord{std::move(name), value, nm / 60.0 * std::cos(radians),
                     nm / 60.0 * std::sin(radians), "Region"};
}

struct RadarScene {
    PoiList cities;
    PoiList mountains;
    PoiList others;
    std::int32_t scanRangeNm = 100;
    bool frontOnly = false;
    std::optional<Announcement> announced;

    RadarSnapshot Snapshot() const {
        return TakeRadarSnapshot({0.0, 0.0, 20000.0, 0.0}, scanRangeNm, frontOnly, 1.0,
                                 {cities, mountains, others}, announced);
    }
};

inline Announcement AnnouncementOf(PoiKind kind, const PoiRecord& landmark) {
    Announcement announcement;
    announcement.kind = kind;
    announcement.landmark = landmark;
    return announcement;
}
