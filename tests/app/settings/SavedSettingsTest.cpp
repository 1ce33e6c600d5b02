#include "app/settings/SavedSettings.h"

#include <gtest/gtest.h>

#include <tuple>

namespace lumeridan {

namespace {

auto Fields(const DialogSettings& s) {
    return std::tuple(s.linkMode, s.scanRangeNm, s.frontOnly, s.suppressBelowFt, s.periodSec,
                      s.displaySec, s.kindMask, s.freshMinutes);
}

auto Fields(const OutputSwitches& s) {
    return std::tuple(s.simulatorText, s.speak, s.overlay, s.flightLog);
}

void ExpectSame(const SavedSettings& read, const SavedSettings& expected) {
    EXPECT_EQ(Fields(read.dialog), Fields(expected.dialog));
    EXPECT_EQ(Fields(read.outputs), Fields(expected.outputs));
    EXPECT_EQ(read.webPage, expected.webPage);
    EXPECT_EQ(read.webAddress, expected.webAddress);
    EXPECT_EQ(read.closeWithSimulator, expected.closeWithSimulator);
    EXPECT_EQ(read.askButton, expected.askButton);
    EXPECT_EQ(read.askWithIdent, expected.askWithIdent);
    EXPECT_EQ(read.askShortcut, expected.askShortcut);
    ASSERT_EQ(read.overlayPosition.has_value(), expected.overlayPosition.has_value());
    if (expected.overlayPosition) {
        EXPECT_EQ(read.overlayPosition->x, expected.overlayPosition->x);
        EXPECT_EQ(read.overlayPosition->y, expected.overlayPosition->y);
    }
    ASSERT_EQ(read.dialogPlace.has_value(), expected.dialogPlace.has_value());
    if (expected.dialogPlace) {
        const ScreenRect& a = *read.dialogPlace;
        const ScreenRect& b = *expected.dialogPlace;
        EXPECT_EQ(std::tuple(a.x, a.y, a.width, a.height), std::tuple(b.x, b.y, b.width, b.height));
    }
}

TEST(SavedSettings, AnEmptyFileGivesTodaysDefaults) {
    ExpectSame(ReadSavedSettings(SettingsMap{}), SavedSettings{});
    EXPECT_EQ(Fields(ReadSavedSettings(SettingsMap{}).dialog), Fields(DialogSettings{}));
}

TEST(SavedSettings, EverythingWrittenReadsBackTheSame) {
    SavedSettings changed;
    changed.dialog = {LinkMode::XPlane, 0, 0, 60000, 36000, 0, 0x15, 1440};
    changed.outputs = {false, true, true, false};
    changed.overlayPosition = ScreenPoint{-1200, 40};
    changed.dialogPlace = ScreenRect{-1900, 12, 800, 600};
    changed.webPage = true;
    changed.webAddress = "0.0.0.0:9000";
    changed.closeWithSimulator = true;
    changed.askButton = AskButton{"Throttle - HOTAS", 27};
    changed.askWithIdent = true;
    changed.askShortcut = ShortcutFromText("Ctrl+Shift+F9");
    ExpectSame(ReadSavedSettings(WriteSavedSettings(changed)), changed);
    EXPECT_EQ(WriteSavedSettings(changed).at("askButton"), "Throttle - HOTAS button 28");

    SavedSettings edges;
    edges.dialog = {LinkMode::SimConnect, 500, 1, 0, 0, 36000, 0};
    ExpectSame(ReadSavedSettings(WriteSavedSettings(edges)), edges);
}

TEST(SavedSettings, TheWordingIsKeptByItsCodes) {
    SavedSettings changed;
    changed.dialog.wording = {Language::Portuguese, DistanceUnit::StatuteMiles, HeightUnit::Feet};
    const SettingsMap written = WriteSavedSettings(changed);
    EXPECT_EQ(written.at("language"), "pt");
    EXPECT_EQ(written.at("distanceUnit"), "mi");
    EXPECT_EQ(written.at("heightUnit"), "ft");
    EXPECT_EQ(ReadSavedSettings(written).dialog.wording, changed.dialog.wording);

    // An unknown code leaves that choice alone at its default.
    SettingsMap spoiled = written;
    spoiled["language"] = "klingon";
    spoiled["distanceUnit"] = "";
    const Wording read = ReadSavedSettings(spoiled).dialog.wording;
    EXPECT_EQ(read, (Wording{Language::English, DistanceUnit::NauticalMiles, HeightUnit::Feet}));
}

// Each case spoils one entry of an otherwise good file: that value alone falls back.
TEST(SavedSettings, AnUnusableValueFallsBackToItsDefaultAndSparesTheOthers) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"link", "4"},
        {"link", "-1"},
        {"link", "fsuipc"},
        {"scanRangeNm", "501"},
        {"scanRangeNm", "-1"},
        {"scanRangeNm", "12abc"},
        {"scanRangeNm", ""},
        {"freshMinutes", "1441"},
        {"suppressBelowFt", "60001"},
        {"suppressBelowFt", "99999999999999999999"},
        {"periodSec", "36001"},
        {"displaySec", "-5"},
        {"displaySec", "1e3"},
        {"frontOnly", "2"},
        {"frontOnly", "yes"},
        {"kindMask", "64"},
        {"kindMask", "4294967295"},
        {"simulatorText", "maybe"},
        {"speak", "-1"},
        {"overlay", "\xff\xfe"},
        {"flightLog", "on"},
        {"overlayX", "left"},
        {"dialogWidth", "0"},
        {"dialogHeight", "100001"},
        {"dialogY", "top"},
        {"closeWithSimulator", "2"},
        {"askButton", "Throttle button 0"},
        {"askButton", "Throttle"},
        {"askWithIdent", "true"},
        {"askShortcut", "Ctrl+Shift"},
        {"askShortcut", "Q"},
        {"askShortcut", "Hyper+F9"},
    };
    // Every value differs from its default, so a fallback shows.
    SavedSettings good;
    good.dialog = {LinkMode::FlightGear, 250, 0, 2000, 60, 5, 0x21, 30};
    good.outputs = {false, true, true, false};
    good.overlayPosition = ScreenPoint{300, 700};
    good.dialogPlace = ScreenRect{1024, 0, 900, 700};
    good.closeWithSimulator = true;
    good.askButton = AskButton{"Yoke", 2};
    good.askWithIdent = true;
    good.askShortcut = ShortcutFromText("Alt+Pause");
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.key) + "=" + entry.text);
        SettingsMap saved = WriteSavedSettings(good);
        saved[entry.key] = entry.text;

        const SavedSettings read = ReadSavedSettings(saved);

        // Put the defaults in for the spoiled entry, and expect exactly that.
        SettingsMap withDefault = WriteSavedSettings(good);
        const SettingsMap defaults = WriteSavedSettings(SavedSettings{});
        const auto fallback = defaults.find(entry.key);
        if (fallback == defaults.end()) {
            withDefault.erase(entry.key);  // a position only exists in full
        } else {
            withDefault[entry.key] = fallback->second;
        }
        ExpectSame(read, ReadSavedSettings(withDefault));
    }
}

TEST(SavedSettings, AHalfPositionIsNoPositionAndUnknownKeysAreIgnored) {
    const SavedSettings read =
        ReadSavedSettings({{"overlayY", "20"}, {"colour", "green"}, {"scanRangeNm", "42"}});
    EXPECT_FALSE(read.overlayPosition.has_value());
    EXPECT_EQ(read.dialog.scanRangeNm, 42);
}

TEST(SavedSettings, GarbageEverywhereStillGivesTheDefaults) {
    SettingsMap garbage = WriteSavedSettings(SavedSettings{});
    garbage["overlayX"] = "1";
    for (auto& [key, text] : garbage) {
        text = std::string("\0\n[General]=\x7f", 13) + key;
    }
    ExpectSame(ReadSavedSettings(garbage), SavedSettings{});
}

}  // namespace

}  // namespace lumeridan
