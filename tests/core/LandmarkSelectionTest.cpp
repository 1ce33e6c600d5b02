/*
 * Tests SelectLandmark through a fixture that puts the aircraft at 0, 0 and 20000 with a chosen
 * heading, and reads back the chosen index, the clock position and the whole-mile distance. Use
 * must run before Select so that the settings hold the scan range, the front-only flag and the
 * cosine of latitude 0. Every output starts as a sentinel, so each test can tell whether
 * SelectLandmark wrote it. The tables cover range edges, clock sectors, front-only filtering, the
 * largest and nearest rules with ties, pauses recorded by RecordingSleeper, the 180th meridian and
 * 32-bit saturation.
 */
#include "core/LandmarkSelection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "tests/core/CoreTestSupport.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

namespace {

using std::chrono::milliseconds;

constexpr double kPi = 3.14159265358979323846;

// A landmark at true bearing degrees and nm nautical miles from an aircraft at 0, 0, where one
// degree is 60 NM both ways.
PoiRecord AtBearing(double bearing, double nm, std::int32_t value = 0) {
    // Bearings run clockwise from north, so cos gives the northward part and sin the eastward
    // part: bearing 90 at 60 NM gives 0, 1, one degree east.
    const double radians = bearing * kPi / 180.0;
    return Landmark(nm / 60.0 * std::cos(radians), nm / 60.0 * std::sin(radians), value);
}

struct Outcome {
    std::int32_t index;
    std::int32_t clock;
    std::int32_t distanceNm;
};

class LandmarkSelectionTest : public ::testing::Test {
  protected:
    Outcome Select(const PoiList& list, bool largest = true, double heading = 0.0) {
        // -1 and -77 are sentinels: a test that expects nothing chosen checks that clock and
        // distance still read -77.
        Outcome outcome{-1, -77, -77};
        outcome.index = SelectLandmark(settings, list, FlightSample{0.0, 0.0, 20000.0, heading},
                                       largest, outcome.clock, outcome.distanceNm, sleeper);
        return outcome;
    }

    void Use(std::int32_t scanRangeNm, bool frontOnly = false) {
        settings.Apply(Dialog(scanRangeNm, frontOnly));
        // The aircraft in Select sits at latitude 0, so the cosine is taken there.
        settings.cosLatitude = CosLatitudeAt(0.0);
    }

    AnnouncerSettings settings;
    RecordingSleeper sleeper;
};

TEST_F(LandmarkSelectionTest, AnEmptyListOrOneWithoutCandidatesChoosesNothingAndWritesNothing) {
    Use(100);
    // The second list's only landmark lies 150 NM out, beyond the 100 NM range, so it is no
    // candidate.
    for (const PoiList& list : {PoiList{}, PoiList{AtBearing(0.0, 150.0)}}) {
        const Outcome outcome = Select(list);
        EXPECT_EQ(outcome.index, -1);
        EXPECT_EQ(outcome.clock, -77);
        EXPECT_EQ(outcome.distanceNm, -77);
    }
    // With no candidate there is no pause at all, matching the one-pause-per-candidate rule tested
    // below.
    EXPECT_TRUE(sleeper.Pauses().empty());
}

struct RangeCase {
    std::int32_t scanRangeNm;
    double northNm;
    std::int32_t expectedIndex;
    std::int32_t expectedDistance;
};

class SelectionRangeTable : public LandmarkSelectionTest,
                            public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SelectionRangeTable, RangeTestsUseTruncatedWholeMiles) {
    Use(GetParam().scanRangeNm);
    const Outcome outcome = Select({Landmark(GetParam().northNm / 60.0, 0.0)});
    EXPECT_EQ(outcome.index, GetParam().expectedIndex);
    if (outcome.index == 0) {
        EXPECT_EQ(outcome.distanceNm, GetParam().expectedDistance);
    }
}

// Distances are truncated before the range test: 0.5 NM counts as 0 and passes a 0 range, 1.5 does
// not; 100.9 counts as 100 and passes a 100 range, 101.5 counts as 101 and fails; -100.9, due
// south, is measured the same way.
INSTANTIATE_TEST_SUITE_P(Ranges, SelectionRangeTable,
                         ::testing::Values(RangeCase{0, 0.5, 0, 0}, RangeCase{0, 1.5, -1, 0},
                                           RangeCase{100, 100.9, 0, 100},
                                           RangeCase{100, 101.5, -1, 0},
                                           RangeCase{100, -100.9, 0, 100}));

struct ClockCase {
    double bearing;
    double heading;
    std::int32_t clock;
};

class SelectionClockTable : public LandmarkSelectionTest,
                            public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SelectionClockTable, ClockDropsFractionsBeforeSubtracting) {
    Use(100);
    const Outcome outcome = Select({AtBearing(GetParam().bearing, 50.5)}, true, GetParam().heading);
    ASSERT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.clock, GetParam().clock);
    EXPECT_EQ(outcome.distanceNm, 50);
}

// Bearing and heading are truncated to whole degrees, subtracted, and the difference is wrapped
// into a 30-degree hour centred on the hour. For example, 25.3 and 10.9 become 25 - 10 = 15, which
// is 1 o'clock; 5.5 against 350 gives -345, which wraps to 15 and again 1; 14 is still 12 and 15
// is 1. A NaN heading gives 3 o'clock for bearing 90.5, the same as heading 0.
INSTANTIATE_TEST_SUITE_P(
    Sectors, SelectionClockTable,
    ::testing::Values(ClockCase{10.9, 10.1, 12}, ClockCase{25.3, 10.9, 1}, ClockCase{5.5, 350.0, 1},
                      ClockCase{14.5, 0.0, 12}, ClockCase{15.5, 0.0, 1}, ClockCase{44.5, 0.0, 1},
                      ClockCase{45.5, 0.0, 2}, ClockCase{104.5, 0.0, 3}, ClockCase{105.5, 0.0, 4},
                      ClockCase{194.5, 0.0, 6}, ClockCase{195.5, 0.0, 7}, ClockCase{344.5, 0.0, 11},
                      ClockCase{345.5, 0.0, 12}, ClockCase{359.5, 0.0, 12},
                      ClockCase{0.5, 359.9, 12}, ClockCase{180.5, 360.0, 6},
                      // Headings no simulator reports still land on the dial.
                      ClockCase{350.5, -30.0, 1}, ClockCase{90.5, 720.0, 3},
                      ClockCase{90.5, std::numeric_limits<double>::quiet_NaN(), 3}));

// The relative angle is 0 - 90, which wraps to 270 and gives 9 o'clock.
TEST_F(LandmarkSelectionTest, ALandmarkAtTheAircraftTakesItsClockFromTheHeadingAlone) {
    Use(100);
    const Outcome outcome = Select({Landmark(0.0, 0.0)}, true, 90.0);
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.clock, 9);
    EXPECT_EQ(outcome.distanceNm, 0);
}

// Truncated bearings 104 and 255 fall at 3 and 9 o'clock and are kept; 105 and 254 fall at 4 and 8
// and are dropped. Each record is selected alone, so index 0 means kept.
TEST_F(LandmarkSelectionTest, FrontOnlySkipsFourToEightOClock) {
    const PoiList list = {AtBearing(104.9, 10.0), AtBearing(255.5, 10.0), AtBearing(105.5, 10.0),
                          AtBearing(254.9, 10.0)};
    Use(100, true);
    std::vector<std::int32_t> chosen;
    for (const PoiRecord& record : list) {
        chosen.push_back(Select({record}).index);
    }
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{0, 0, -1, -1}));
    Use(100, false);
    for (const PoiRecord& record : list) {
        EXPECT_EQ(Select({record}).index, 0);
    }
}

struct ChoiceCase {
    bool largest;
    PoiList list;
    std::int32_t index;
};

class SelectionChoiceTable : public LandmarkSelectionTest,
                             public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SelectionChoiceTable, ChoosesByRuleAndKeepsTheEarlierOnATie) {
    Use(100);
    EXPECT_EQ(Select(GetParam().list, GetParam().largest).index, GetParam().index);
}

// Cases in order: the largest value 9 wins; the nearest, 5 NM, wins; equal values keep the first;
// 20.2 and 20.7 NM both truncate to 20, so the first is kept; value 99 lies out of range, so -5
// wins; -5 beats -10 in either order.
INSTANTIATE_TEST_SUITE_P(
    Rules, SelectionChoiceTable,
    ::testing::Values(
        ChoiceCase{true, {AtBearing(10, 50, 5), AtBearing(20, 10, 9), AtBearing(30, 5, 7)}, 1},
        ChoiceCase{false, {AtBearing(10, 50, 5), AtBearing(20, 10, 9), AtBearing(30, 5, 7)}, 2},
        ChoiceCase{true, {AtBearing(10, 50, 9), AtBearing(20, 10, 9)}, 0},
        ChoiceCase{false, {AtBearing(10, 20.2, 1), AtBearing(20, 20.7, 2)}, 0},
        ChoiceCase{true, {AtBearing(10, 150, 99), AtBearing(20, 10, -5)}, 1},
        ChoiceCase{true, {AtBearing(10, 10, -10), AtBearing(20, 10, -5)}, 1},
        ChoiceCase{true, {AtBearing(10, 10, -5), AtBearing(20, 10, -10)}, 0}));

TEST_F(LandmarkSelectionTest, TheLargestRuleReportsWhereTheLargestIsNotTheNearest) {
    Use(100);
    // The clock and distance belong to the chosen landmark: bearing 90.5 gives 3 o'clock and 80.5
    // NM gives 80, though the other landmark is nearer.
    const Outcome outcome = Select({AtBearing(20.5, 10.0, 1), AtBearing(90.5, 80.5, 1000)});
    EXPECT_EQ(outcome.index, 1);
    EXPECT_EQ(outcome.clock, 3);
    EXPECT_EQ(outcome.distanceNm, 80);
}

TEST_F(LandmarkSelectionTest, PausesTenMillisecondsPerCandidateOnly) {
    Use(100, true);
    // 180.5 is 6 o'clock and is dropped by front-only, and 300 NM is out of range, which leaves
    // three candidates and three 10 ms pauses.
    Select({AtBearing(10, 10), AtBearing(180.5, 10), AtBearing(20, 10), AtBearing(0, 300),
            AtBearing(30, 10)});
    EXPECT_EQ(sleeper.Pauses(), std::vector<milliseconds>(3, milliseconds(10)));
}

struct DateLineCase {
    double aircraftLongitude;
    double landmarkLongitude;
    std::int32_t clock;
    std::int32_t distanceNm;
};

class DateLineTable : public LandmarkSelectionTest,
                      public ::testing::WithParamInterface<DateLineCase> {};

// Across the 180th meridian a landmark lies as far away, and on the same side, as the short way
// round the globe puts it.
TEST_P(DateLineTable, LongitudesAreComparedTheShortWayRound) {
    Use(100);
    // Heading 0 puts due east at 3 o'clock and due west at 9.
    const FlightSample sample{0.0, GetParam().aircraftLongitude, 20000.0, 0.0};
    std::int32_t clock = 0;
    std::int32_t distanceNm = 0;
    EXPECT_EQ(SelectLandmark(settings, {Landmark(0.0, GetParam().landmarkLongitude)}, sample, true,
                             clock, distanceNm, sleeper),
              0);
    EXPECT_EQ(clock, GetParam().clock);
    EXPECT_EQ(distanceNm, GetParam().distanceNm);
}

// 179.5 to -179.5 is one degree east, 60 NM at 3 o'clock; the reverse is one degree west at 9.
// -180 is the same meridian as 180, so 179 lies one degree west of it.
INSTANTIATE_TEST_SUITE_P(Meridian, DateLineTable,
                         ::testing::Values(DateLineCase{179.5, -179.5, 3, 60},
                                           DateLineCase{-179.5, 179.5, 9, 60},
                                           DateLineCase{179.0, 180.0, 3, 60},
                                           DateLineCase{-180.0, 179.0, 9, 60}));

TEST_F(LandmarkSelectionTest, FiguresBeyondThirtyTwoBitsSaturateInsteadOfOverflowing) {
    Use(std::numeric_limits<std::int32_t>::max());
    // 5e7 degrees is 3e9 NM of latitude alone, beyond the 32-bit limit, so the distance reported
    // is the largest int32.
    const Outcome outcome = Select({Landmark(5e7, 5e7)}, false);
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.distanceNm, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

}  // namespace lumeridan
