#include "app/radar/RadarGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/app/radar/RadarScenes.h"

namespace lumeridan {

namespace {

constexpr int kSide = 300;

double DistanceFrom(RadarPoint centre, RadarPoint point) {
    return std::hypot(point.x - centre.x, point.y - centre.y);
}

struct PlaceCase {
    double hours;
    double nm;
    double expectedX;  // in dial radii from the centre, right positive
    double expectedY;  // in dial radii from the centre, down positive
};

TEST(RadarGeometryTest, LandmarksGoWhereTheirClockPositionAndDistanceSayNoseUp) {
    const PlaceCase cases[] = {
        {0.0, 50.0, 0.0, -0.5},  {3.0, 100.0, 1.0, 0.0},        {6.0, 25.0, 0.0, 0.25},
        {9.0, 75.0, -0.75, 0.0}, {1.5, 100.0, 0.7071, -0.7071},
    };
    for (const PlaceCase& place : cases) {
        RadarScene scene;
        scene.others = {AtClock(place.hours, place.nm + 0.5, 1, "Spot")};
        const RadarSnapshot snapshot = scene.Snapshot();
        const RadarPicture picture = DrawRadar(&snapshot, kSide);
        ASSERT_EQ(picture.marks.size(), 1U) << place.hours;
        const double radius = DialRadius(kSide);
        EXPECT_NEAR(picture.marks[0].centre.x, kSide / 2.0 + place.expectedX * radius, 1.5)
            << place.hours;
        EXPECT_NEAR(picture.marks[0].centre.y, kSide / 2.0 + place.expectedY * radius, 1.5)
            << place.hours;
    }
}

TEST(RadarGeometryTest, RingsAtTheScanRangeAndHalfLabelledInNmAndTwelveClockMarks) {
    RadarScene scene;
    scene.scanRangeNm = 25;
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);
    const double radius = DialRadius(kSide);
    EXPECT_GT(radius, kSide * 0.4);
    EXPECT_LT(radius, kSide / 2.0);
    EXPECT_DOUBLE_EQ(picture.rings[0].radius, radius);
    EXPECT_DOUBLE_EQ(picture.rings[1].radius, radius / 2.0);
    EXPECT_EQ(picture.rings[0].label.text, "25 NM");
    EXPECT_EQ(picture.rings[1].label.text, "12.5 NM");
    for (std::size_t hour = 0; hour < 12; ++hour) {
        const RadarLine& mark = picture.clockMarks[hour];
        EXPECT_NEAR(DistanceFrom(picture.centre, mark.from), radius, 1e-9);
        const double angle =
            std::atan2(mark.from.x - picture.centre.x, picture.centre.y - mark.from.y) * 180.0 /
            3.14159265358979;
        EXPECT_NEAR(std::fmod(angle + 360.0, 360.0), hour * 30.0, 1e-6);
    }
}

TEST(RadarGeometryTest, FrontOnlyShadesExactlyTheClockPositionsTheSelectionLeavesOut) {
    RadarScene scene;
    scene.frontOnly = true;
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);
    ASSERT_TRUE(picture.shade);
    const std::vector<RadarPoint>& sector = *picture.shade;
    // From the centre, round from half past three to half past eight.
    const RadarPoint first = sector[1];
    const RadarPoint last = sector.back();
    const auto bearing = [&](RadarPoint point) {
        const double angle = std::atan2(point.x - picture.centre.x, picture.centre.y - point.y);
        return std::fmod(angle * 180.0 / 3.14159265358979 + 360.0, 360.0);
    };
    EXPECT_NEAR(bearing(first), 105.0, 1e-6);
    EXPECT_NEAR(bearing(last), 255.0, 1e-6);

    scene.frontOnly = false;
    const RadarSnapshot both = scene.Snapshot();
    EXPECT_FALSE(DrawRadar(&both, kSide).shade);
}

TEST(RadarGeometryTest, KindsHaveTheirShapesAndTheAnnouncedOneIsHighlightedLastWithItsName) {
    RadarScene scene;
    const PoiRecord bigCity = AtClock(2.0, 60.0, 9000000, "Big City");
    scene.cities = {bigCity, AtClock(10.0, 60.0, 2000, "Village")};
    scene.mountains = {AtClock(4.0, 30.0, 3000, "Peak")};
    scene.others = {AtClock(8.0, 30.0, 1, "Tower")};
    scene.announced = AnnouncementOf(PoiKind::LargestCity, bigCity);
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);

    ASSERT_EQ(picture.marks.size(), 4U);
    EXPECT_EQ(picture.marks[0].shape, RadarShape::Disc);
    EXPECT_EQ(picture.marks[1].shape, RadarShape::Triangle);
    EXPECT_EQ(picture.marks[1].outline.size(), 3U);
    EXPECT_EQ(picture.marks[2].shape, RadarShape::Square);
    EXPECT_EQ(picture.marks[2].outline.size(), 4U);
    const RadarMark& announced = picture.marks[3];
    EXPECT_EQ(announced.shape, RadarShape::Disc);
    EXPECT_EQ(announced.colour.red, RadarPalette::kHighlight.red);
    EXPECT_GT(announced.radius, picture.marks[0].radius);  // more people, a larger disc
    ASSERT_TRUE(picture.highlightRadius);
    EXPECT_GT(*picture.highlightRadius, announced.radius);
    ASSERT_TRUE(picture.name);
    EXPECT_EQ(picture.name->text, "Big City");
    // On the right half the name reads away from the centre, where the aircraft is not.
    EXPECT_EQ(picture.name->align, RadarTextAlign::Left);
    EXPECT_GT(picture.name->anchor.x, announced.centre.x);
}

TEST(RadarGeometryTest, LandmarksAreSizedByRankWithinTheirFamilyAndTheLightOnesFadedOrLeftOut) {
    RadarScene scene;
    // More cities than are shown, heaviest last in the data; one mountain of any height.
    for (std::size_t i = 0; i < kShownPerFamily + 20; ++i) {
        scene.cities.push_back(AtClock(static_cast<double>(i % 12), 20.0 + i % 70,
                                       static_cast<std::int32_t>(1000 + i), "C"));
    }
    const PoiRecord lightest = scene.cities.front();
    scene.mountains = {AtClock(5.0, 50.0, 10, "Knoll")};
    scene.announced = AnnouncementOf(PoiKind::NearestCity, lightest);
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);

    // The shown cities, the mountain, and the announced one beyond the count all the same.
    ASSERT_EQ(picture.marks.size(), kShownPerFamily + 2);
    const RadarMark& knoll = picture.marks[picture.marks.size() - 2];
    const RadarMark& announced = picture.marks.back();
    EXPECT_EQ(knoll.shape, RadarShape::Triangle);  // the heaviest of its family, on top
    EXPECT_EQ(announced.colour.red, RadarPalette::kHighlight.red);
    const std::vector<RadarMark> cities(picture.marks.begin(), picture.marks.end() - 2);
    // Drawn lightest first: faded small ones, then growing prominent ones.
    const std::size_t faded = kShownPerFamily - kProminentPerFamily;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const bool prominent = i >= faded;
        EXPECT_EQ(cities[i].colour.red == RadarPalette::kCity.red, prominent) << i;
        if (i > 0) {
            EXPECT_GE(cities[i].radius, cities[i - 1].radius) << i;
        }
    }
    EXPECT_GE(cities.back().radius, 2.0 * cities[faded].radius - 1e-9);
    EXPECT_GT(cities[faded].radius, cities[faded - 1].radius);
    EXPECT_GE(announced.radius, cities[faded].radius - 1e-9);
    EXPECT_LT(cities.front().colour.red, RadarPalette::kCity.red);
    EXPECT_GT(cities.front().colour.red, RadarPalette::kBackground.red);
}

// Whether the name stands on its mark's side of the aircraft (a mark at the centre has none), and
// whether it is beside the mark or joined to it by a leader line from the highlight ring.
void ExpectTheNameBelongsToItsMark(const RadarPicture& picture, const std::string& where) {
    ASSERT_TRUE(picture.nameBox && picture.highlightRadius) << where;
    const RadarPoint mark = picture.marks.back().centre;
    const RadarBox& box = *picture.nameBox;
    const double towardsMark =
        ((box.left + box.right) / 2.0 - picture.centre.x) * (mark.x - picture.centre.x) +
        ((box.top + box.bottom) / 2.0 - picture.centre.y) * (mark.y - picture.centre.y);
    EXPECT_GE(towardsMark, 0.0) << where << ": on the far side of the aircraft";
    const double gapX = std::max({box.left - mark.x, mark.x - box.right, 0.0});
    const double gapY = std::max({box.top - mark.y, mark.y - box.bottom, 0.0});
    const double ring = *picture.highlightRadius;
    if (!picture.nameLeader) {
        EXPECT_LE(std::hypot(gapX, gapY), ring + 4.0) << where << ": off its mark, no leader";
        return;
    }
    EXPECT_NEAR(DistanceFrom(mark, picture.nameLeader->from), ring, 1e-6) << where;
    const RadarPoint end = picture.nameLeader->to;
    const bool onTheBox = end.x >= box.left - 1e-6 && end.x <= box.right + 1e-6 &&
                          end.y >= box.top - 1e-6 && end.y <= box.bottom + 1e-6;
    EXPECT_TRUE(onTheBox) << where;
    EXPECT_NEAR(DistanceFrom(mark, end), std::hypot(gapX, gapY), 1e-6) << where;
}

TEST(RadarGeometryTest, TheAircraftSitsAtTheCentreAndNoNameIsPlacedOverIt) {
    for (int side : {120, 300, 360, 600}) {
        for (double hours = 0.0; hours < 12.0; hours += 0.5) {
            for (double nm : {0.0, 8.0, 30.0, 95.0}) {
                for (const char* name :
                     {"Ely", "Saint Leonards-on-Sea", "A Rather Long Landmark Name Indeed"}) {
                    RadarScene scene;
                    const PoiRecord place = AtClock(hours, nm, 500, name);
                    scene.others = {place};
                    scene.announced = AnnouncementOf(PoiKind::GreatestOther, place);
                    const RadarSnapshot snapshot = scene.Snapshot();
                    const RadarPicture picture = DrawRadar(&snapshot, side);
                    const RadarBox& plane = picture.aircraft.box;
                    ASSERT_FALSE(picture.aircraft.outline.empty());
                    EXPECT_LT(plane.left, side / 2.0);
                    EXPECT_GT(plane.right, side / 2.0);
                    const std::string where = std::to_string(side) + " " + std::to_string(hours) +
                                              " " + std::to_string(nm) + " " + name;
                    ASSERT_TRUE(picture.nameBox) << where;
                    EXPECT_FALSE(picture.nameBox->Overlaps(plane)) << where;
                    ExpectTheNameBelongsToItsMark(picture, where);
                    const bool shortName = std::string(name).size() < 10;
                    const bool fits = shortName && side >= 300;
                    // A long name narrower than the picture is never cut off at its edge.
                    const bool narrower = std::string(name).size() * kRadarCharWidth < side;
                    if (fits || (narrower && nm >= 30.0)) {
                        EXPECT_GE(picture.nameBox->left, 0.0) << hours << " " << nm;
                        EXPECT_LE(picture.nameBox->right, side) << hours << " " << nm;
                        EXPECT_GE(picture.nameBox->top, 0.0) << hours << " " << nm;
                        EXPECT_LE(picture.nameBox->bottom, side) << hours << " " << nm;
                    }
                    if (fits && nm >= 30.0) {
                        // Beside its own mark, not carried off past the aircraft.
                        const RadarPoint at = picture.marks.back().centre;
                        const RadarBox& box = *picture.nameBox;
                        const double dx = std::max({box.left - at.x, at.x - box.right, 0.0});
                        const double dy = std::max({box.top - at.y, at.y - box.bottom, 0.0});
                        EXPECT_LE(std::hypot(dx, dy), 12.0 * std::max(1.0, side / 300.0) + 3.0)
                            << side << " " << hours << " " << nm;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(DrawRadar(nullptr, 300).aircraft.outline.empty());
}

// A name too long for the room between its mark and the edge, on a mark near the aircraft: on
// the web page's square the name of a town at 9 o'clock was drawn right of the aircraft.
TEST(RadarGeometryTest, ANameCrowdedByTheAircraftStaysOnItsMarksSide) {
    const struct {
        int side;
        double hours;
        double nm;
        bool wholeOnItsSide;  // with all of it clear of the aircraft's middle on the mark's side
        bool besideTheMark;   // else joined to it by a leader line
    } cases[] = {
        {360, 9.0, 6.0, true, true},  // the web page's square
        {360, 3.0, 6.0, true, true},  // its mirror image
        {360, 9.0, 1.5, true, true},  // by the wing
        // Too long to stand between the edge and the aircraft: above it, its middle still on
        // the mark's side.
        {300, 9.0, 4.0, false, false},
        {360, 7.5, 3.0, false, true},  // centred below the mark, which is below the wing
    };
    for (const auto& [side, hours, nm, wholeOnItsSide, besideTheMark] : cases) {
        RadarScene scene;
        scene.scanRangeNm = 20;
        const PoiRecord town = AtClock(hours, nm, 23000, "Saint Leonards-on-Sea");
        scene.cities = {town};
        scene.announced = AnnouncementOf(PoiKind::NearestCity, town);
        const RadarSnapshot snapshot = scene.Snapshot();
        const RadarPicture picture = DrawRadar(&snapshot, side);
        const std::string where =
            std::to_string(side) + " " + std::to_string(hours) + " " + std::to_string(nm);
        ASSERT_TRUE(picture.nameBox) << where;
        const RadarBox& box = *picture.nameBox;
        const bool leftOfMiddle = box.right <= picture.centre.x;
        const bool rightOfMiddle = box.left >= picture.centre.x;
        EXPECT_EQ(picture.marks.back().centre.x < picture.centre.x ? leftOfMiddle : rightOfMiddle,
                  wholeOnItsSide)
            << where;
        EXPECT_GE(box.left, 0.0) << where;
        EXPECT_LE(box.right, side) << where;
        EXPECT_EQ(!picture.nameLeader, besideTheMark) << where;
        ExpectTheNameBelongsToItsMark(picture, where);
    }
}

TEST(RadarGeometryTest, WithoutASnapshotOnlyTheEmptyDialIsDrawn) {
    const RadarPicture picture = DrawRadar(nullptr, kSide);
    EXPECT_TRUE(picture.marks.empty());
    EXPECT_FALSE(picture.shade);
    EXPECT_FALSE(picture.name);
    EXPECT_TRUE(picture.rings[0].label.text.empty());
    EXPECT_DOUBLE_EQ(picture.rings[0].radius, DialRadius(kSide));
}

TEST(RadarGeometryTest, AZeroRangePutsItsOneLandmarkInTheCentre) {
    RadarScene scene;
    scene.scanRangeNm = 0;
    scene.others = {PoiRecord{"Here", 1, 0.0, 0.0, "Region"}};
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);
    ASSERT_EQ(picture.marks.size(), 1U);
    EXPECT_DOUBLE_EQ(picture.marks[0].centre.x, kSide / 2.0);
    EXPECT_DOUBLE_EQ(picture.marks[0].centre.y, kSide / 2.0);
}

using Shapes = std::vector<std::vector<RadarPoint>>;

bool InsideAny(const Shapes& areas, RadarPoint point) {
    for (const std::vector<RadarPoint>& area : areas) {
        bool inside = false;
        for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
            const RadarPoint& a = area[i];
            const RadarPoint& b = area[j];
            if ((a.y > point.y) != (b.y > point.y) &&
                point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

double SegmentDistance(RadarPoint point, RadarPoint a, RadarPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double share =
        length == 0.0
            ? 0.0
            : std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(point.x - (a.x + share * dx), point.y - (a.y + share * dy));
}

double DistanceToLines(const Shapes& lines, RadarPoint point) {
    double nearest = 1e9;
    for (const std::vector<RadarPoint>& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            nearest = std::min(nearest, SegmentDistance(point, line[i - 1], line[i]));
        }
    }
    return nearest;
}

constexpr int kMapSide = 600;

TEST(RadarGeometryTest, TheMapLiesWhereTheSourceOutlinesAreNoseUp) {
    for (const MapScene& scene : kMapScenes) {
        const RadarSnapshot snapshot = scene.Snapshot(LUMERIDAN_DATA_DIR, scene.water);
        ASSERT_NE(snapshot.map, nullptr);
        const RadarPicture picture = DrawRadar(&snapshot, kMapSide);
        const RadarPoint water = ExpectedOnDial(scene, scene.water, kMapSide);
        EXPECT_EQ(InsideAny(picture.map.Of(MapLayer::Lakes), water), scene.lake) << scene.name;
        EXPECT_FALSE(InsideAny(picture.map.Of(MapLayer::Urban), water)) << scene.name;
        // Simplified by a thousandth of a degree: within two pixels at these ranges.
        EXPECT_LT(DistanceToLines(picture.map.Of(scene.lineLayer),
                                  ExpectedOnDial(scene, scene.line, kMapSide)),
                  3.0)
            << scene.name;
        const RadarPoint town = ExpectedOnDial(scene, scene.town, kMapSide);
        if (scene.urban) {
            EXPECT_TRUE(InsideAny(picture.map.Of(MapLayer::Urban), town)) << scene.name;
        } else {
            EXPECT_LT(DistanceToLines(picture.map.Of(scene.lineLayer), town), 3.0) << scene.name;
        }
    }
}

TEST(RadarGeometryTest, TheMapStaysInsideTheScanRangeAndItsBudget) {
    const double radius = DialRadius(kMapSide);
    const RadarPoint centre{kMapSide / 2.0, kMapSide / 2.0};
    for (const std::int32_t rangeNm : {20, 100, 500}) {
        for (const MapScene& scene : kMapScenes) {
            MapScene wide = scene;
            wide.scanRangeNm = rangeNm;
            const RadarSnapshot snapshot = wide.Snapshot(LUMERIDAN_DATA_DIR, scene.water);
            const RadarPicture picture = DrawRadar(&snapshot, kMapSide);
            std::size_t points = 0;
            for (const Shapes& layer : picture.map.layers) {
                for (const std::vector<RadarPoint>& shape : layer) {
                    points += shape.size();
                    for (const RadarPoint& point : shape) {
                        EXPECT_LE(DistanceFrom(centre, point), radius + 0.01) << scene.name;
                    }
                }
            }
            EXPECT_GT(points, 0u) << scene.name << rangeNm;
            EXPECT_LE(points, kMapPointBudget) << scene.name << rangeNm;
        }
    }
}

TEST(RadarGeometryTest, ALakeAllAroundTheAircraftFillsTheWholeDial) {
    // Over the middle of Lake Superior at 20 NM: no shore on the dial, only the lake.
    MapScene superior = kMapScenes[1];
    superior.aircraft = {47.6, -86.8, 20000.0, 0.0};
    const RadarSnapshot snapshot = superior.Snapshot(LUMERIDAN_DATA_DIR, {47.7, -86.8});
    const RadarPicture picture = DrawRadar(&snapshot, kMapSide);
    const double radius = DialRadius(kMapSide);
    for (double x : {-0.9, 0.0, 0.9}) {
        EXPECT_TRUE(InsideAny(picture.map.Of(MapLayer::Lakes),
                              {kMapSide / 2.0 + x * radius, kMapSide / 2.0}))
            << x;
    }
}

TEST(RadarGeometryTest, WithoutAMapOrAnySnapshotTheDialIsBare) {
    RadarScene scene;
    const RadarSnapshot snapshot = scene.Snapshot();
    for (const RadarPicture& picture : {DrawRadar(&snapshot, kSide), DrawRadar(nullptr, kSide)}) {
        for (const Shapes& layer : picture.map.layers) {
            EXPECT_TRUE(layer.empty());
        }
    }
}

}  // namespace

}  // namespace lumeridan
