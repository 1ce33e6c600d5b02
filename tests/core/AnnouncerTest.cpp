#include "core/Announcer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/core/CoreHarness.h"

namespace lumeridan {

namespace {

struct FormatCase {
    PoiKind kind;
    const char* expected;
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, FillsTheKindsFormat) {
    const PoiRecord record = Landmark(0, 0, -42, "Name", "Region, Land");
    EXPECT_EQ(FormatAnnouncement(GetParam().kind, 3, 27, record), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormatTable,
    ::testing::Values(
        FormatCase{PoiKind::LargestCity,
                   "Largest City : [3 o'clock, 27 NM] Name (Region, Land) - -42 people"},
        FormatCase{PoiKind::NearestCity,
                   "Nearest City : [3 o'clock, 27 NM] Name (Region, Land) - -42 people"},
        FormatCase{PoiKind::HighestMountain,
                   "Highest Mountain : [3 o'clock, 27 NM] Name (Region, Land) - -42m"},
        FormatCase{PoiKind::NearestMountain,
                   "Nearest Mountain : [3 o'clock, 27 NM] Name (Region, Land) - -42m"},
        FormatCase{PoiKind::GreatestOther,
                   "Greatest Other : [3 o'clock, 27 NM] Name (Region, Land) - -42"},
        FormatCase{PoiKind::NearestOther,
                   "Nearest Other : [3 o'clock, 27 NM] Name (Region, Land) - -42"}));

TEST(FormatAnnouncement, AnEmptyRegionGivesEmptyParentheses) {
    EXPECT_EQ(
        FormatAnnouncement(PoiKind::HighestMountain, 12, 0, Landmark(0, 0, 4807, "Mont Blanc", "")),
        "Highest Mountain : [12 o'clock, 0 NM] Mont Blanc () - 4807m");
}

TEST(FormatAnnouncement, LongLinesKeepTheirFirst124Characters) {
    // The second record's line does not even fit the formatting area.
    for (std::size_t length : {100u, 1000u}) {
        const PoiRecord record =
            Landmark(0, 0, 1, std::string(length, 'n'), std::string(length, 'r'));
        const std::string full = "Largest City : [1 o'clock, 2 NM] " + std::string(record.name) +
                                 " (" + std::string(record.region) + ") - 1 people";
        EXPECT_EQ(FormatAnnouncement(PoiKind::LargestCity, 1, 2, record),
                  full.substr(0, kMaxLineLength));
    }
}

class AnnounceNextTest : public ::testing::Test {
  protected:
    // One landmark 30 NM ahead in each list, all kinds enabled.
    AnnounceNextTest() {
        harness.core.cityList = {Landmark(0.5, 0, 100000, "City")};
        harness.core.mountainList = {Landmark(0.5, 0, 3000, "Peak")};
        harness.core.otherList = {Landmark(0.5, 0, 7, "Field")};
        Use(0x3F);
    }

    void Use(std::uint32_t kindMask) {
        DialogSettings values = Dialog(100, true, kindMask);
        values.displaySec = 70000;
        settings().Apply(values);
        settings().cosLatitude = CosLatitudeAt(0.0);
    }

    AnnouncerSettings& settings() { return harness.core.GetActiveSettings(); }

    // The kinds of the lines shown, by their leading words.
    std::vector<std::string> Announce(int calls) {
        for (int call = 0; call < calls; ++call) {
            harness.AnnounceNext(FlightSample{0, 0, 20000, 0});
        }
        std::vector<std::string> kinds;
        for (const std::string& text : harness.ShownTexts()) {
            kinds.push_back(text.substr(0, text.find(" :")));
        }
        return kinds;
    }

    CoreHarness harness;
};

TEST_F(AnnounceNextTest, RotatesThroughAllSixKindsOnePerCall) {
    EXPECT_EQ(Announce(7),
              (std::vector<std::string>{"Largest City", "Nearest City", "Highest Mountain",
                                        "Nearest Mountain", "Greatest Other", "Nearest Other",
                                        "Largest City"}));
    EXPECT_EQ(harness.shown[2].text,
              "Highest Mountain : [12 o'clock, 30 NM] Peak (Region) - 3000m");
    EXPECT_EQ(harness.core.kindCursor, 1);
}

TEST_F(AnnounceNextTest, OnlyKindThreeEnabledAnnouncesItEveryTime) {
    Use(0x08);
    EXPECT_EQ(Announce(3), std::vector<std::string>(3, "Nearest Mountain"));
    EXPECT_EQ(harness.core.kindCursor, 4);
}

TEST_F(AnnounceNextTest, PassesOverKindsThatAreOffOrYieldNothingWithinTheSameCall) {
    harness.core.mountainList.clear();
    Use(0x24);  // highest mountain (nothing in range) and nearest other
    harness.core.kindCursor = 2;
    EXPECT_EQ(Announce(1), std::vector<std::string>{"Nearest Other"});
    EXPECT_EQ(harness.core.kindCursor, 0);
    EXPECT_EQ(Announce(1), (std::vector<std::string>{"Nearest Other", "Nearest Other"}));
    EXPECT_EQ(harness.core.kindCursor, 0);
}

TEST_F(AnnounceNextTest, WithNothingToSayTheCursorMovesOnByOne) {
    for (std::uint32_t kindMask : {0x00u, 0x3Fu}) {
        if (kindMask != 0) {
            harness.core.cityList.clear();
            harness.core.mountainList.clear();
            harness.core.otherList.clear();
        }
        Use(kindMask);
        for (std::int32_t cursor = 0; cursor < kPoiKindCount; ++cursor) {
            harness.core.kindCursor = cursor;
            EXPECT_TRUE(Announce(1).empty());
            EXPECT_EQ(harness.core.kindCursor, (cursor + 1) % kPoiKindCount);
        }
    }
    EXPECT_TRUE(harness.sleeper.Pauses().empty());
}

TEST_F(AnnounceNextTest, TheAnnouncementCarriesWhatTheLineWasMadeOf) {
    Use(0x08);
    harness.core.kindCursor = 3;
    const std::optional<Announcement> announcement =
        harness.AnnounceNext(FlightSample{0, 0, 20000, 0});
    ASSERT_TRUE(announcement);
    EXPECT_EQ(announcement->kind, PoiKind::NearestMountain);
    EXPECT_EQ(announcement->clock, 12);
    EXPECT_EQ(announcement->distanceNm, 30);
    EXPECT_EQ(announcement->landmark.name, "Peak");
    EXPECT_EQ(announcement->landmark.value, 3000);
    // Each output takes what it can use of the display time: the core hands it over unchanged.
    EXPECT_EQ(announcement->displaySec, 70000);
    EXPECT_EQ(announcement->text, "Nearest Mountain : [12 o'clock, 30 NM] Peak (Region) - 3000m");
}

TEST_F(AnnounceNextTest, PausesOnlyForTheCandidatesOfTheKindThatSpoke) {
    harness.core.cityList = {Landmark(0.5, 0, 1), Landmark(0.6, 0, 2), Landmark(5, 0, 3)};
    Use(0x01);
    Announce(1);
    EXPECT_EQ(harness.sleeper.Pauses(),
              std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(10)));
}

}  // namespace

}  // namespace lumeridan
