#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/radar/RadarGeometry.h"
#include "core/DataFilePrompt.h"
#include "core/LandmarkLoader.h"
#include "core/RadarSnapshot.h"
#include "core/WorldMap.h"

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

// The bundled map, read once for every test that draws it.
inline std::shared_ptr<const WorldMap> BundledMap(const std::string& dataDir) {
    static const std::shared_ptr<const WorldMap> map = LoadWorldMap(dataDir + "/" + kMapFileName);
    return map;
}

struct MapPlace {
    double latitude;
    double longitude;
};

// Where the map's tests fly: the aircraft over a place with the bundled map beneath, one city
// announced where the test puts it.
struct MapScene {
    const char* name;
    FlightSample aircraft;
    std::int32_t scanRangeNm;
    MapPlace water;  // inside a lake, or at sea
    bool lake;       // whether water is a lake (the sea is shown by its coast, not filled)
    MapPlace line;   // on a coast or river of the source outlines
    MapLayer lineLayer;
    MapPlace town;  // inside an urban area, or a second point on a line
    bool urban;

    RadarSnapshot Snapshot(const std::string& dataDir, MapPlace announcedAt) const {
        PoiList cities{
            PoiRecord{"Announced", 100000, announcedAt.latitude, announcedAt.longitude, "Region"}};
        const PoiList none;
        RadarSnapshot snapshot = TakeRadarSnapshot(
            aircraft, scanRangeNm, false, std::cos(aircraft.latitude * 0.01745329),
            {cities, none, none}, AnnouncementOf(PoiKind::LargestCity, cities[0]));
        snapshot.map = BundledMap(dataDir);
        return snapshot;
    }
};

// Places taken from the Natural Earth outlines the map is made from.
inline const MapScene kMapScenes[] = {
    {"Thames estuary",
     {51.50, 0.80, 20000.0, 270.0},
     50,
     {51.60, 1.30},
     false,
     {51.6170, 0.9518},
     MapLayer::Coast,
     {51.4001, 0.7435},
     false},
    {"Lake Geneva",
     {46.40, 6.50, 20000.0, 45.0},
     20,
     {46.45, 6.55},
     true,
     {46.2686, 6.1853},
     MapLayer::Rivers,
     {46.2046, 6.1333},
     false},
    {"San Francisco Bay",
     {37.70, -122.30, 20000.0, 320.0},
     30,
     {37.70, -122.70},
     false,
     {37.8346, -122.5479},
     MapLayer::Coast,
     {37.77, -122.42},
     true},
};

// Where a place lies on a dial of side pixels, worked in polar form, independently of the
// radar's own projection.
inline RadarPoint ExpectedOnDial(const MapScene& scene, MapPlace place, int side) {
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    const double north = (place.latitude - scene.aircraft.latitude) * 60.0;
    const double east = (place.longitude - scene.aircraft.longitude) *
                        std::cos(scene.aircraft.latitude * kDegree) * 60.0;
    const double bearing = std::atan2(east, north) - scene.aircraft.trueHeading * kDegree;
    const double pixels = std::hypot(north, east) / scene.scanRangeNm * DialRadius(side);
    return {side / 2.0 + pixels * std::sin(bearing), side / 2.0 - pixels * std::cos(bearing)};
}

// What a painter drew at a point of its picture.
using PixelReader = std::function<RadarColour(RadarPoint)>;

inline bool Close(RadarColour pixel, RadarColour colour, int tolerance) {
    return std::abs(pixel.red - colour.red) <= tolerance &&
           std::abs(pixel.green - colour.green) <= tolerance &&
           std::abs(pixel.blue - colour.blue) <= tolerance;
}

// Whether a line of colour runs through the few pixels around at: its blue (which the background
// has little of) at least half there.
inline bool LineNear(const PixelReader& pixel, RadarPoint at, RadarColour colour) {
    const int half = (colour.blue + RadarPalette::kBackground.blue) / 2;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (pixel({at.x + dx, at.y + dy}).blue >= half) {
                return true;
            }
        }
    }
    return false;
}

// What a painter must show of scene on a dial of side pixels: bare is its picture with the
// announced city out of range, marked with the city announced where the water is. The checks
// that fail, by name.
inline std::vector<std::string> MapPictureFaults(const MapScene& scene, int side,
                                                 const PixelReader& bare,
                                                 const PixelReader& marked) {
    std::vector<std::string> faults;
    const auto check = [&faults, &scene](bool passed, const char* what) {
        if (!passed) {
            faults.push_back(std::string(scene.name) + ": " + what);
        }
    };
    const RadarPoint water = ExpectedOnDial(scene, scene.water, side);
    const RadarPoint town = ExpectedOnDial(scene, scene.town, side);
    const RadarColour line = MapColour(scene.lineLayer);
    check(Close(bare(water), scene.lake ? RadarPalette::kMapLake : RadarPalette::kBackground, 6),
          "water");
    check(LineNear(bare, ExpectedOnDial(scene, scene.line, side), line), "line");
    check(scene.urban ? Close(bare(town), RadarPalette::kMapUrban, 6) : LineNear(bare, town, line),
          "town or second point on the line");
    check(Close(marked(water), RadarPalette::kHighlight, 12), "announced mark over the map");
    const double scale = side / 300.0;
    check(Close(marked({side / 2.0, side / 2.0 - 5.0 * scale}), RadarPalette::kAircraft, 30),
          "aircraft over the map");
    return faults;
}

}  // namespace lumeridan
