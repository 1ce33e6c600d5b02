#include "core/FreshLandmarks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/CoreHarness.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using Minutes = std::chrono::duration<double, std::ratio<60>>;

// One period of a flight: when it comes (minutes from the start), where the aircraft is (degrees
// north of the equator on the prime meridian) and the line expected ("" for none), as its label
// and the landmark's name.
struct Step {
    double minute;
    double latitude;
    const char* expected;
    bool forgetFirst = false;  // a new "Set!" before this period
};

struct FreshCase {
    const char* name;
    std::int32_t freshMinutes;
    std::uint32_t kindMask;
    std::vector<Step> steps;
};

void PrintTo(const FreshCase& freshCase, std::ostream* out) {
    *out << freshCase.name;
}

// Cities: Alpha is the largest, Beta and Gamma lie close to the route, and two towns share the
// name Twin. One mountain.
constexpr const char* kCities =
    "Alpha,900000,0.5,0.0,Land\n"
    "Beta,1000,0.1,0.0,Land\n"
    "Gamma,2000,0.3,0.0,Land\n"
    "Twin,500,-0.6,0.0,Land\n"
    "Twin,500,-1.4,0.0,Land\n";

class FreshTable : public ::testing::TestWithParam<FreshCase> {
  protected:
    FreshTable() {
        data.WriteFile("Lumeridan_Cities.csv", kCities);
        data.WriteFile("Lumeridan_Mountains.csv", "Peak,3000,0.2,0.0,Land\n");
        data.WriteFile("Lumeridan_Others.csv", "");
        harness.core.SetDataDirectory(data.Path().string());
        harness.core.Fresh().SetClock([this] { return now; });
    }

    std::string Run(const Step& step) {
        now = std::chrono::steady_clock::time_point{} +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(Minutes(step.minute));
        if (step.forgetFirst) {
            harness.core.ForgetAnnounced();
        }
        const std::optional<Announcement> line =
            harness.Process(FlightSample{step.latitude, 0.0, 20000.0, 0.0});
        if (!line) {
            return "";
        }
        return line->text.substr(0, line->text.find(" :")) + " " + std::string(line->landmark.name);
    }

    TempDirectory data;
    CoreHarness harness;
    std::chrono::steady_clock::time_point now;
};

TEST_P(FreshTable, AnnouncesWhatIsFreshInTheKindsTurn) {
    DialogSettings values = Dialog(100, false, GetParam().kindMask);
    values.freshMinutes = GetParam().freshMinutes;
    harness.core.GetActiveSettings().Apply(values);
    std::vector<std::string> expected;
    std::vector<std::string> announced;
    for (const Step& step : GetParam().steps) {
        expected.push_back(step.expected);
        announced.push_back(Run(step));
    }
    EXPECT_EQ(announced, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FreshTable,
    ::testing::Values(
        FreshCase{"OffRepeatsEveryPeriod",
                  0,
                  0x01,
                  {{0, 0, "Largest City Alpha"},
                   {1, 0, "Largest City Alpha"},
                   {2, 0, "Largest City Alpha"}}},
        // Left out while fresh, and no runner-up takes the label "largest".
        FreshCase{"SameLandmarkWithinAndBeyondTheWindow",
                  10,
                  0x01,
                  {{0, 0, "Largest City Alpha"},
                   {5, 0, ""},
                   {9.9, 0, ""},
                   {10, 0, "Largest City Alpha"},
                   {12, 0, ""}}},
        FreshCase{"TwoTownsOfOneNameAreTwoLandmarks",
                  30,
                  0x02,
                  {{0, -0.5, "Nearest City Twin"},
                   {1, -0.5, ""},
                   {3, -1.3, "Nearest City Twin"},
                   {4, -1.3, ""}}},
        FreshCase{"ATeleportForgets",
                  30,
                  0x01,
                  {{0, 0, "Largest City Alpha"}, {0.1, 1.0, "Largest City Alpha"}}},
        // The same 60 NM flown in two minutes is no jump.
        FreshCase{"FlyingOnRemembers", 30, 0x01, {{0, 0, "Largest City Alpha"}, {2, 1.0, ""}}},
        FreshCase{"ANewSetForgets",
                  30,
                  0x01,
                  {{0, 0, "Largest City Alpha"}, {1, 0, ""}, {2, 0, "Largest City Alpha", true}}},
        // Largest city has nothing fresh: the nearest city speaks in its place.
        FreshCase{"AKindWithNothingFreshHandsOverToTheNext",
                  30,
                  0x03,
                  {{0, 0, "Largest City Alpha"},
                   {1, 0, "Nearest City Beta"},
                   {2, 0.25, "Nearest City Gamma"},
                   {3, 0.25, ""}}},
        FreshCase{"EveryKindKeepsItsOwnMemory",
                  30,
                  0x05,
                  {{0, 0, "Largest City Alpha"}, {1, 0, "Highest Mountain Peak"}, {2, 0, ""}}}),
    [](const ::testing::TestParamInfo<FreshCase>& info) { return info.param.name; });

TEST(FreshLandmarks, MemoryStaysBoundedThroughADayOfLines) {
    std::chrono::steady_clock::time_point now{};
    FreshLandmarks fresh([&now] { return now; });
    const PoiRecord first = Landmark(1.0, 1.0, 5, "Town 0");
    fresh.Remember(PoiKind::NearestCity, first, std::chrono::hours(24));
    // A new town every second for a day, remembered for a whole day.
    for (int second = 1; second < 24 * 3600; ++second) {
        now += std::chrono::seconds(1);
        fresh.Remember(PoiKind::NearestCity,
                       Landmark(1.0, 1.0 + second * 1e-4, 5, "Town " + std::to_string(second)),
                       std::chrono::hours(24));
    }
    EXPECT_EQ(fresh.Size(), FreshLandmarks::kCapacity);
    // Within a window the memory holds only that window's lines.
    for (int minute = 0; minute < 60; ++minute) {
        now += std::chrono::minutes(1);
        fresh.Remember(PoiKind::NearestCity, first, std::chrono::minutes(10));
    }
    EXPECT_EQ(fresh.Size(), 10u);
}

}  // namespace

}  // namespace lumeridan
