#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/core/CoreHarness.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using std::chrono::milliseconds;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ProcessSampleTest : public ::testing::Test {
  protected:
    ProcessSampleTest() {
        core().SetDataDirectory(data.Path().string());
        data.WriteFile("Lumeridan_Cities.csv", "City,1000,50.2,10.0,r\n");
        data.WriteFile("Lumeridan_Mountains.csv", "Peak,2000,50.2,10.0,r\n");
        data.WriteFile("Lumeridan_Others.csv", "Field,3,50.2,10.0,r\n");
        Use(100, 10000);
    }

    LandmarkCore& core() { return harness.core; }

    void Use(std::int32_t scanRangeNm, std::int32_t suppressBelowFt) {
        DialogSettings values = Dialog(scanRangeNm);
        values.suppressBelowFt = suppressBelowFt;
        core().GetActiveSettings().Apply(values);
    }

    // Whether handling sample started a reload pass; the pauses are cleared first.
    bool Reloads(const FlightSample& sample) {
        harness.sleeper.Clear();
        harness.Process(sample);
        return harness.sleeper.Count(milliseconds(100)) == 3;
    }

    TempDirectory data;
    CoreHarness harness;
};

FlightSample At(double latitude, double longitude, double altitudeFt = 20000.0) {
    return FlightSample{latitude, longitude, altitudeFt, 0.0};
}

bool SameSample(const FlightSample& a, const FlightSample& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude && a.altitudeFt == b.altitudeFt &&
           a.trueHeading == b.trueHeading;
}

TEST(LandmarkCoreCreation, StartsSuppressedWithNoLoadPointAndEmptyLists) {
    LandmarkCore core;
    EXPECT_EQ(core.GetActiveSettings().suppressBelowFt, 65535);
    EXPECT_EQ(core.lastLoadSample.altitudeFt, -1.0);
    EXPECT_EQ(core.lastLoadSample.latitude, 0.0);
    EXPECT_EQ(core.kindCursor, 0);
    EXPECT_TRUE(core.cityList.empty() && core.mountainList.empty() && core.otherList.empty());
}

// What an ask that brought no line is told: the altitude first, as ProcessSample tests it first.
TEST(LandmarkCoreSilence, SaysWhyASampleMadeNoLine) {
    struct Case {
        double altitudeFt;
        std::uint32_t kindMask;
        const char* said;
    };
    const Case cases[] = {
        {9999.9, 0x3F, "Below 10000 ft"},
        {9999.9, 0, "Below 10000 ft"},
        {10000.0, 0, "No announcement enabled"},
        // Bits past the six kinds enable nothing.
        {10000.0, 0xC0, "No announcement enabled"},
        {10000.0, 0x08, "Nothing new in range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        AnnouncerSettings settings;
        settings.suppressBelowFt = 10000;
        settings.kindMask = c.kindMask;
        EXPECT_EQ(LandmarkCore::Silence({50.0, 10.0, c.altitudeFt, 0.0}, settings), c.said);
    }
}

TEST_F(ProcessSampleTest, AReloadPassLoadsTheThreeFilesPausingAfterEachThenAnnounces) {
    const FlightSample sample{50.0, 10.0, 20000.0, 0.0};
    harness.Process(sample);
    EXPECT_EQ(core().cityList.size(), 1u);
    EXPECT_EQ(core().mountainList.size(), 1u);
    EXPECT_EQ(core().otherList.size(), 1u);
    EXPECT_TRUE(SameSample(core().lastLoadSample, sample));
    EXPECT_DOUBLE_EQ(core().GetActiveSettings().cosLatitude, CosLatitudeAt(50.0));
    EXPECT_EQ(harness.sleeper.Pauses(),
              (std::vector<milliseconds>{milliseconds(100), milliseconds(100), milliseconds(100),
                                         milliseconds(10)}));
    EXPECT_EQ(
        harness.ShownTexts(),
        std::vector<std::string>{"Largest City : [12 o'clock, 12 NM] City (r) - 1000 people"});
    EXPECT_TRUE(harness.prompt.asked.empty());
}

struct SuppressionCase {
    double altitudeFt;
    std::int32_t suppressBelowFt;
    bool processed;
};

class SuppressionTable : public ProcessSampleTest,
                         public ::testing::WithParamInterface<SuppressionCase> {};

TEST_P(SuppressionTable, SamplesBelowTheTruncatedSuppressionAltitudeAreDropped) {
    Use(100, GetParam().suppressBelowFt);
    core().GetActiveSettings().cosLatitude = 0.25;
    const bool reloaded = Reloads(At(50.0, 10.0, GetParam().altitudeFt));
    EXPECT_EQ(reloaded, GetParam().processed);
    EXPECT_EQ(harness.shown.size(), GetParam().processed ? 1u : 0u);
    if (!GetParam().processed) {
        EXPECT_EQ(core().GetActiveSettings().cosLatitude, 0.25);
        EXPECT_TRUE(harness.sleeper.Pauses().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Altitudes, SuppressionTable,
    ::testing::Values(SuppressionCase{9999.9, 10000, false}, SuppressionCase{10000.0, 10000, true},
                      SuppressionCase{10000.7, 10000, true}, SuppressionCase{-0.5, 0, true},
                      SuppressionCase{-1.0, 0, false}, SuppressionCase{1e12, 10000, true},
                      SuppressionCase{-kInf, 0, false}, SuppressionCase{60000.0, 65535, false}));

TEST_F(ProcessSampleTest, TheFirstSampleReloadsEvenAtZeroZero) {
    EXPECT_TRUE(Reloads(At(0.0, 0.0)));
    EXPECT_FALSE(Reloads(At(0.0, 0.0)));
}

TEST_F(ProcessSampleTest, ANegativeAltitudeLoadPointMakesTheNextSampleReloadAgain) {
    Use(100, 0);
    EXPECT_TRUE(Reloads(At(50.0, 10.0, -0.5)));
    EXPECT_TRUE(Reloads(At(50.0, 10.0, 0.0)));
    EXPECT_FALSE(Reloads(At(50.0, 10.0, 0.0)));
}

struct ReloadCase {
    std::int32_t scanRangeNm;
    FlightSample loadPoint;
    FlightSample next;
    bool reloads;
};

class ReloadTable : public ProcessSampleTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTable, ReloadsOnlyWhenTheScanAreaWouldLeaveTheLoadedWindow) {
    Use(GetParam().scanRangeNm, 0);
    ASSERT_TRUE(Reloads(GetParam().loadPoint));
    EXPECT_EQ(Reloads(GetParam().next), GetParam().reloads);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ReloadTable,
                         ::testing::Values(ReloadCase{120, At(50.0, 10.0), At(42.0, 10.0), false},
                                           ReloadCase{120, At(50.0, 10.0), At(41.98, 10.0), true},
                                           ReloadCase{500, At(50.0, 10.0), At(48.32, 10.0), false},
                                           ReloadCase{500, At(50.0, 10.0), At(48.31, 10.0), true},
                                           ReloadCase{500, At(50.0, 10.0), At(51.68, 10.0), false},
                                           ReloadCase{100, At(60.0, 10.0), At(60.0, 19.99), false},
                                           ReloadCase{100, At(60.0, 10.0), At(60.0, 30.0), true},
                                           ReloadCase{601, At(50.0, 10.0), At(50.0, 10.0), true},
                                           ReloadCase{0, At(0.0, 179.9), At(0.0, -179.9), false},
                                           ReloadCase{589, At(0.0, 179.9), At(0.0, -179.9), false},
                                           ReloadCase{590, At(0.0, 179.9), At(0.0, -179.9), true},
                                           ReloadCase{0, At(0.0, -175.0), At(0.0, 175.0), false},
                                           ReloadCase{0, At(0.0, -170.0), At(0.0, 170.0), true},
                                           ReloadCase{-700, At(50.0, 10.0), At(60.0, 10.0), false},
                                           ReloadCase{std::numeric_limits<std::int32_t>::max(),
                                                      At(50.0, 10.0), At(50.0, 10.0), true},
                                           ReloadCase{std::numeric_limits<std::int32_t>::min(),
                                                      At(50.0, 10.0), At(-90.0, -180.0), false},
                                           ReloadCase{100, At(50.0, 10.0), At(-90.0, 10.0), true}));

TEST_F(ProcessSampleTest, OverFijiTheCityAcrossTheDateLineIsAnnounced) {
    core().SetDataDirectory(LUMERIDAN_DATA_DIR);
    DialogSettings values = Dialog(100, false, 2);
    values.suppressBelowFt = 0;
    core().GetActiveSettings().Apply(values);
    harness.Process(FlightSample{-16.5, -179.9, 20000.0, 270.0});
    ASSERT_EQ(harness.shown.size(), 1u);
    EXPECT_NE(harness.shown[0].text.find("42 NM] Labasa"), std::string::npos)
        << harness.shown[0].text;
}

TEST_F(ProcessSampleTest, AStoppedPassKeepsTheListsAndTheLoadPointAndLoadsNoFurther) {
    ASSERT_TRUE(Reloads(At(50.0, 10.0)));
    std::stop_source stop;
    stop.request_stop();
    data.WriteFile("Lumeridan_Cities.csv", "Other,1,60.2,40.0,r\n");
    harness.sleeper.Clear();
    AnnouncerSettings settings = core().GetActiveSettings();
    core().ProcessSample(At(60.0, 40.0), settings, stop.get_token());
    ASSERT_EQ(core().cityList.size(), 1u);
    EXPECT_EQ(core().cityList[0].name, "City");
    EXPECT_EQ(core().lastLoadSample.latitude, 50.0);
    EXPECT_EQ(harness.sleeper.Count(milliseconds(100)), 0u);
}

TEST_F(ProcessSampleTest, ACancelledPromptKeepsThatListAndThePassGoesOn) {
    std::filesystem::remove(data.Path() / "Lumeridan_Cities.csv");
    core().cityList = {Landmark(50.1, 10.0, 5, "Kept")};
    harness.Process(At(50.0, 10.0));
    ASSERT_EQ(core().cityList.size(), 1u);
    EXPECT_EQ(core().cityList[0].name, "Kept");
    EXPECT_EQ(core().mountainList.size(), 1u);
    EXPECT_EQ(core().otherList.size(), 1u);
    EXPECT_EQ(core().lastLoadSample.latitude, 50.0);
    EXPECT_EQ(harness.prompt.asked,
              std::vector<std::string>{(data.Path() / "Lumeridan_Cities.csv").string()});
}

TEST_F(ProcessSampleTest, AChosenFileServesOnlyThatLoadAndTheNextPassAsksAgain) {
    const std::filesystem::path cities = data.Path() / "Lumeridan_Cities.csv";
    std::filesystem::rename(cities, data.Path() / "picked.csv");
    harness.prompt = ScriptedPrompt({(data.Path() / "picked.csv").string()});
    Use(700, 0);  // every processed sample reloads
    harness.Process(At(50.0, 10.0));
    EXPECT_EQ(core().cityList.size(), 1u);
    harness.Process(At(50.0, 10.0));
    EXPECT_EQ(core().cityList.size(), 1u);
    EXPECT_EQ(harness.prompt.asked, std::vector<std::string>(2, cities.string()));
}

class UnusableSampleTable : public ProcessSampleTest,
                            public ::testing::WithParamInterface<FlightSample> {};

TEST_P(UnusableSampleTable, ASampleWithANonFiniteFieldOrOffTheGlobeChangesNothingAndShowsNothing) {
    Use(100, 0);
    ASSERT_TRUE(Reloads(At(50.0, 10.0)));
    harness.shown.clear();
    harness.sleeper.Clear();
    const double cosLatitude = core().GetActiveSettings().cosLatitude;
    harness.Process(GetParam());
    EXPECT_TRUE(harness.shown.empty());
    EXPECT_TRUE(harness.sleeper.Pauses().empty());
    EXPECT_EQ(core().lastLoadSample.latitude, 50.0);
    EXPECT_EQ(core().GetActiveSettings().cosLatitude, cosLatitude);
    EXPECT_EQ(core().kindCursor, 1);
}

INSTANTIATE_TEST_SUITE_P(NonFinite, UnusableSampleTable,
                         ::testing::Values(FlightSample{kNaN, 10.0, 20000.0, 0.0},
                                           FlightSample{50.0, kInf, 20000.0, 0.0},
                                           FlightSample{-kInf, 10.0, 20000.0, 0.0},
                                           FlightSample{50.0, 10.0, kNaN, 0.0},
                                           FlightSample{50.0, 10.0, kInf, 0.0},
                                           FlightSample{50.0, 10.0, 20000.0, kNaN},
                                           FlightSample{50.0, 10.0, 20000.0, -kInf}));

INSTANTIATE_TEST_SUITE_P(OffTheGlobe, UnusableSampleTable,
                         ::testing::Values(FlightSample{90.000001, 10.0, 20000.0, 0.0},
                                           FlightSample{-91.0, 10.0, 20000.0, 0.0},
                                           FlightSample{50.0, 180.000001, 20000.0, 0.0},
                                           FlightSample{50.0, -360.0, 20000.0, 0.0},
                                           FlightSample{1e300, -1e300, 20000.0, 0.0}));

TEST_F(ProcessSampleTest, ThePolesAndTheAntimeridianAreStillOnTheGlobe) {
    Use(100, 0);
    for (const FlightSample& sample : {At(90.0, 180.0), At(-90.0, -180.0), At(90.0, -180.0)}) {
        EXPECT_TRUE(Reloads(sample)) << sample.latitude << ',' << sample.longitude;
    }
}

}  // namespace

}  // namespace lumeridan
