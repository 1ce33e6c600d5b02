#include "core/RadarSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/core/CoreHarness.h"

namespace lumeridan {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr FlightSample kAtOrigin{0.0, 0.0, 20000.0, 0.0};

// A landmark at true bearing degrees and nm nautical miles from 0, 0.
PoiRecord AtBearing(double bearing, double nm, std::int32_t value, std::string name) {
    const double radians = bearing * kPi / 180.0;
    return Landmark(nm / 60.0 * std::cos(radians), nm / 60.0 * std::sin(radians), value,
                    std::move(name));
}

// A core whose lists are already loaded around the origin, so no file is read.
class RadarSnapshotTest : public ::testing::Test {
  protected:
    RadarSnapshotTest() {
        harness.core.lastLoadSample = kAtOrigin;
        harness.core.GetActiveSettings().Apply(Dialog(100, true, 0x01));
    }

    std::shared_ptr<const RadarSnapshot> Latest() const { return harness.core.Radar().Latest(); }

    const RadarLandmark* Find(const RadarSnapshot& snapshot, const std::string& name) const {
        for (const RadarLandmark& landmark : snapshot.landmarks) {
            if (landmark.record.name == name) {
                return &landmark;
            }
        }
        return nullptr;
    }

    CoreHarness harness;
};

TEST_F(RadarSnapshotTest, NothingIsPublishedBeforeTheFirstProcessedSample) {
    EXPECT_EQ(Latest(), nullptr);
    harness.Process({0.0, 0.0, 500.0, 0.0});  // below the suppression altitude
    EXPECT_EQ(Latest(), nullptr);
}

TEST_F(RadarSnapshotTest, NothingIsTakenWhileNothingShowsTheRadar) {
    harness.core.cityList = {AtBearing(90.0, 40.0, 5000000, "Large")};
    harness.core.SetRadarShown(false);
    EXPECT_TRUE(harness.Process(kAtOrigin));
    EXPECT_EQ(Latest(), nullptr);
    harness.core.SetRadarShown(true);
    harness.Process(kAtOrigin);
    ASSERT_NE(Latest(), nullptr);
    EXPECT_EQ(Latest()->landmarks.size(), 1u);
}

TEST_F(RadarSnapshotTest, EverySnapshotSharesTheMapReadOnceFromTheDataDirectory) {
    harness.core.SetDataDirectory(LUMERIDAN_DATA_DIR);
    harness.Process(kAtOrigin);
    const std::shared_ptr<const RadarSnapshot> first = Latest();
    harness.Process(kAtOrigin);
    ASSERT_NE(first->map, nullptr);
    EXPECT_EQ(Latest()->map, first->map);
    EXPECT_GT(first->map->PieceCount(), 10000u);
}

TEST_F(RadarSnapshotTest, WithoutAMapFileTheSnapshotHasNoMap) {
    harness.core.SetDataDirectory("/nonexistent");
    harness.Process(kAtOrigin);
    ASSERT_NE(Latest(), nullptr);
    EXPECT_EQ(Latest()->map, nullptr);
}

TEST_F(RadarSnapshotTest, HoldsEveryListsLandmarksInRangeAheadAndBehindMeasuredAsAnnounced) {
    harness.core.cityList = {AtBearing(90.0, 40.0, 5000000, "Large"),
                             AtBearing(180.0, 50.0, 9000000, "Behind"),
                             AtBearing(0.0, 101.5, 9000000, "JustOutside")};
    harness.core.mountainList = {AtBearing(300.5, 99.0, 4000, "Peak")};
    harness.core.otherList = {AtBearing(45.0, 10.0, 1, "Tower")};

    const std::optional<Announcement> announcement = harness.Process(kAtOrigin);
    ASSERT_TRUE(announcement);
    ASSERT_EQ(announcement->landmark.name, "Large");
    const std::shared_ptr<const RadarSnapshot> snapshot = Latest();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->scanRangeNm, 100);
    EXPECT_TRUE(snapshot->frontOnly);
    EXPECT_EQ(snapshot->position.altitudeFt, 20000.0);
    ASSERT_EQ(snapshot->landmarks.size(), 4U);
    EXPECT_EQ(Find(*snapshot, "JustOutside"), nullptr);

    const RadarLandmark* large = Find(*snapshot, "Large");
    EXPECT_EQ(large->family, LandmarkFamily::City);
    EXPECT_EQ(large->place.clock, announcement->clock);
    EXPECT_EQ(large->place.distanceNm, announcement->distanceNm);
    EXPECT_TRUE(large->announced);
    const RadarLandmark* behind = Find(*snapshot, "Behind");
    EXPECT_EQ(behind->place.clock, 6);
    EXPECT_FALSE(behind->announced);  // front-only left the larger city out
    EXPECT_EQ(Find(*snapshot, "Peak")->family, LandmarkFamily::Mountain);
    EXPECT_EQ(Find(*snapshot, "Peak")->place.relativeDeg, 300);
    EXPECT_EQ(Find(*snapshot, "Tower")->family, LandmarkFamily::Other);
}

TEST_F(RadarSnapshotTest, TheLastAnnouncementStaysHighlightedUntilAnotherOneIsMade) {
    harness.core.cityList = {AtBearing(90.0, 40.0, 5000000, "Large")};
    harness.core.mountainList = {AtBearing(0.0, 20.0, 4000, "Peak")};
    harness.Process(kAtOrigin);
    const std::shared_ptr<const RadarSnapshot> first = Latest();

    harness.core.GetActiveSettings().kindMask = 0;  // nothing more is announced
    ASSERT_FALSE(harness.Process({0.0, 0.0, 20000.0, 90.0}));
    const std::shared_ptr<const RadarSnapshot> second = Latest();
    ASSERT_NE(second, first);
    EXPECT_TRUE(Find(*second, "Large")->announced);
    EXPECT_EQ(Find(*second, "Large")->place.clock, 12);  // turned towards it
    EXPECT_EQ(first->position.trueHeading, 0.0);         // a published snapshot never changes

    harness.core.GetActiveSettings().kindMask = 0x04;
    ASSERT_TRUE(harness.Process(kAtOrigin));
    EXPECT_FALSE(Find(*Latest(), "Large")->announced);
    EXPECT_TRUE(Find(*Latest(), "Peak")->announced);
}

}  // namespace

}  // namespace lumeridan
