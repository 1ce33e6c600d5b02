#include "app/radar/RadarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/radar/RadarScenes.h"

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
    // On the right half the name reads towards the centre, so it stays on the picture.
    EXPECT_EQ(picture.name->align, RadarTextAlign::Right);
    EXPECT_LT(picture.name->anchor.x, announced.centre.x);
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

}  // namespace
