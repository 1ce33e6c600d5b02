#include "app/controller/SettingsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using Boxes = std::map<ControlId, std::string>;

// Boxes not named keep the defaults' texts, as untouched boxes do.
std::optional<FieldRefusal> Save(SettingsForm& form, const Boxes& typed) {
    Boxes boxes;
    form.Load([&boxes](ControlId box, const std::string& text) { boxes[box] = text; });
    for (const auto& [box, text] : typed) {
        boxes[box] = text;
    }
    return form.Save([&boxes](ControlId box) { return boxes.at(box); });
}

TEST(SettingsForm, LoadWritesEveryNumberBox) {
    SettingsForm form;
    form.m_periodSec = 30;
    Boxes boxes;
    form.Load([&boxes](ControlId box, const std::string& text) { boxes[box] = text; });
    EXPECT_EQ(boxes, (Boxes{{IDC_SCAN_RANGE, "100"},
                            {IDC_SUPPRESS_BELOW, "10000"},
                            {IDC_PERIOD, "30"},
                            {IDC_DISPLAY_TIME, "10"},
                            {IDC_FRESH_MINUTES, "0"}}));
}

TEST(SettingsForm, SaveTakesTheBoxesOrRefusesTheFirstBadOneInDialogOrder) {
    struct Case {
        Boxes typed;
        std::optional<ControlId> refused;
        const char* message;
        // The fields afterwards: range, suppress, period, display.
        std::int32_t fields[4];
    };
    const char* const range = "Enter an integer between 0 and 500.";
    const char* const seconds = "Enter an integer between 0 and 36000.";
    const Case cases[] = {
        {{}, {}, "", {100, 10000, 120, 10}},
        {{{IDC_SCAN_RANGE, "500"},
          {IDC_SUPPRESS_BELOW, "60000"},
          {IDC_PERIOD, "36000"},
          {IDC_DISPLAY_TIME, "36000"}},
         {},
         "",
         {500, 60000, 36000, 36000}},
        {{{IDC_SCAN_RANGE, "0"},
          {IDC_SUPPRESS_BELOW, "0"},
          {IDC_PERIOD, "0"},
          {IDC_DISPLAY_TIME, "0"}},
         {},
         "",
         {0, 0, 0, 0}},
        {{{IDC_SCAN_RANGE, " 12abc"}, {IDC_DISPLAY_TIME, "+7"}}, {}, "", {12, 10000, 120, 7}},
        {{{IDC_SCAN_RANGE, "501"}}, IDC_SCAN_RANGE, range, {100, 10000, 120, 10}},
        {{{IDC_SCAN_RANGE, "-1"}}, IDC_SCAN_RANGE, range, {100, 10000, 120, 10}},
        {{{IDC_SCAN_RANGE, ""}}, IDC_SCAN_RANGE, "Enter an integer.", {100, 10000, 120, 10}},
        {{{IDC_FRESH_MINUTES, "1441"}},
         IDC_FRESH_MINUTES,
         "Enter an integer between 0 and 1440.",
         {100, 10000, 120, 10}},
        {{{IDC_SUPPRESS_BELOW, "60001"}},
         IDC_SUPPRESS_BELOW,
         "Enter an integer between 0 and 60000.",
         {100, 10000, 120, 10}},
        // Boxes before the refused one keep what they took; those after it are not read.
        {{{IDC_SCAN_RANGE, "250"}, {IDC_PERIOD, "36001"}, {IDC_DISPLAY_TIME, "x"}},
         IDC_PERIOD,
         seconds,
         {250, 10000, 120, 10}},
        {{{IDC_PERIOD, "30"}, {IDC_DISPLAY_TIME, "x"}},
         IDC_DISPLAY_TIME,
         "Enter an integer.",
         {100, 10000, 30, 10}},
    };
    for (const Case& c : cases) {
        SettingsForm form;
        const std::optional<FieldRefusal> refusal = Save(form, c.typed);
        SCOPED_TRACE(c.message);
        ASSERT_EQ(refusal.has_value(), c.refused.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->box, *c.refused);
            EXPECT_EQ(refusal->message, c.message);
        }
        EXPECT_EQ(form.m_scanRangeNm, c.fields[0]);
        EXPECT_EQ(form.m_suppressBelowFt, c.fields[1]);
        EXPECT_EQ(form.m_periodSec, c.fields[2]);
        EXPECT_EQ(form.m_displaySec, c.fields[3]);
    }
}

TEST(SettingsForm, SettingsCarryTheFieldsAndTheChoices) {
    SettingsForm form;
    ASSERT_FALSE(Save(
        form, {{IDC_SCAN_RANGE, "250"}, {IDC_DISPLAY_TIME, "36000"}, {IDC_FRESH_MINUTES, "1440"}}));
    const DialogSettings values = form.Settings(LinkMode::FlightGear, false, 36);
    EXPECT_EQ(values.linkMode, LinkMode::FlightGear);
    EXPECT_EQ(values.scanRangeNm, 250);
    EXPECT_EQ(values.frontOnly, 0);
    EXPECT_EQ(values.suppressBelowFt, 10000);
    EXPECT_EQ(values.periodSec, 120);
    EXPECT_EQ(values.displaySec, 36000);
    EXPECT_EQ(values.kindMask, 36u);
    EXPECT_EQ(values.freshMinutes, 1440);
    EXPECT_EQ(form.Settings(LinkMode::Fsuipc, true, 0).frontOnly, 1);
}

TEST(SettingsForm, KindMaskAddsTheBitsOfTheTickedBoxes) {
    struct Case {
        std::vector<ControlId> ticked;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {{}, 0},
        {{IDC_CITY_LARGEST}, 1},
        {{IDC_CITY_NEAREST, IDC_MOUNTAIN_NEAREST}, 10},
        {{IDC_MOUNTAIN_HIGHEST, IDC_OTHERS_NEAREST}, 36},
        {{IDC_OTHERS_GREATEST, IDC_FRONT_ONLY}, 16},  // other boxes add nothing
        {{IDC_CITY_LARGEST, IDC_CITY_NEAREST, IDC_MOUNTAIN_HIGHEST, IDC_MOUNTAIN_NEAREST,
          IDC_OTHERS_GREATEST, IDC_OTHERS_NEAREST},
         63},
    };
    for (const Case& c : cases) {
        const std::uint32_t mask = KindMaskOf([&c](ControlId box) {
            return std::find(c.ticked.begin(), c.ticked.end(), box) != c.ticked.end();
        });
        EXPECT_EQ(mask, c.mask);
    }
}

}  // namespace
