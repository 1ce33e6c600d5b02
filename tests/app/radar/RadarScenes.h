#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/DataFilePrompt.h"
#include "core/LandmarkLoader.h"
#include "core/RadarSnapshot.h"

namespace lumeridan {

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

// A town by the aircraft's left wing whose name is too long for the room between them on a
// 300-pixel radar: it stands above the aircraft, joined to its mark by a leader line.
inline RadarSnapshot CrowdedNameSnapshot() {
    RadarScene scene;
    scene.scanRangeNm = 20;
    const PoiRecord town = AtClock(9.0, 4.0, 23000, "Saint Leonards-on-Sea");
    scene.cities = {town};
    scene.announced = AnnouncementOf(PoiKind::NearestCity, town);
    return scene.Snapshot();
}

// The bundled data around Heathrow, 170 NM all round, heading 140: about a thousand landmarks,
// the crowd in which the aircraft and the announced name must still be seen. announcedName picks
// the announced landmark among the cities.
inline RadarSnapshot LondonSnapshot(const std::string& dataDir, const std::string& announcedName) {
    const FlightSample sample{51.47, -0.46, 20000.0, 140.0};
    AnnouncerSettings settings;
    settings.cosLatitude = std::cos(sample.latitude * 0.01745329);
    std::array<PoiList, 3> lists;
    const std::array<const char*, 3> files{"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv",
                                           "Lumeridan_Others.csv"};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string path = dataDir + "/" + files[i];
        LoadLandmarkFile(path.c_str(), lists[i], settings, sample, CancellingPrompt());
    }
    std::optional<Announcement> announced;
    for (const PoiRecord& city : lists[0]) {
        if (city.name.view() == announcedName) {
            announced = AnnouncementOf(PoiKind::LargestCity, city);
        }
    }
    return TakeRadarSnapshot(sample, 170, false, settings.cosLatitude,
                             {lists[0], lists[1], lists[2]}, announced);
}

}  // namespace lumeridan
