#include "app/controller/SettingsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/controller/DialogControls.h"

namespace lumeridan {

namespace {

using Boxes = std::map<SettingField, std::string>;

// Boxes not named keep the defaults' texts, as untouched boxes do.
std::optional<FieldRefusal> Save(SettingsForm& form, const Boxes& typed) {
    Boxes boxes;
    form.Load([&boxes](SettingField field, const std::string& text) { boxes[field] = text; });
    for (const auto& [box, text] : typed) {
        boxes[box] = text;
    }
    return form.Save([&boxes](SettingField field) { return boxes.at(field); });
}

TEST(SettingsForm, LoadWritesEveryNumberBox) {
    SettingsForm form;
    form.m_periodSec = 30;
    Boxes boxes;
    form.Load([&boxes](SettingField field, const std::string& text) { boxes[field] = text; });
    EXPECT_EQ(boxes, (Boxes{{SettingField::ScanRange, "100"},
                            {SettingField::SuppressBelow, "10000"},
                            {SettingField::Period, "30"},
                            {SettingField::DisplayTime, "10"},
                            {SettingField::FreshMinutes, "0"}}));
}

TEST(SettingsForm, SaveTakesTheBoxesOrRefusesTheFirstBadOneInDialogOrder) {
    struct Case {
        Boxes typed;
        std::optional<SettingField> refused;
        const char* message;
        // The fields afterwards: range, suppress, period, display.
        std::int32_t fields[4];
    };
    const char* const range = "Enter an integer between 0 and 500.";
    const char* const seconds = "Enter an integer between 0 and 36000.";
    const Case cases[] = {
        {{}, {}, "", {100, 10000, 120, 10}},
        {{{SettingField::ScanRange, "500"},
          {SettingField::SuppressBelow, "60000"},
          {SettingField::Period, "36000"},
          {SettingField::DisplayTime, "36000"}},
         {},
         "",
         {500, 60000, 36000, 36000}},
        {{{SettingField::ScanRange, "0"},
          {SettingField::SuppressBelow, "0"},
          {SettingField::Period, "0"},
          {SettingField::DisplayTime, "0"}},
         {},
         "",
         {0, 0, 0, 0}},
        {{{SettingField::ScanRange, " 12abc"}, {SettingField::DisplayTime, "+7"}},
         {},
         "",
         {12, 10000, 120, 7}},
        {{{SettingField::ScanRange, "501"}}, SettingField::ScanRange, range, {100, 10000, 120, 10}},
        {{{SettingField::ScanRange, "-1"}}, SettingField::ScanRange, range, {100, 10000, 120, 10}},
        {{{SettingField::ScanRange, ""}},
         SettingField::ScanRange,
         "Enter an integer.",
         {100, 10000, 120, 10}},
        {{{SettingField::FreshMinutes, "1441"}},
         SettingField::FreshMinutes,
         "Enter an integer between 0 and 1440.",
         {100, 10000, 120, 10}},
        {{{SettingField::SuppressBelow, "60001"}},
         SettingField::SuppressBelow,
         "Enter an integer between 0 and 60000.",
         {100, 10000, 120, 10}},
        // Boxes before the refused one keep what they took; those after it are not read.
        {{{SettingField::ScanRange, "250"},
          {SettingField::Period, "36001"},
          {SettingField::DisplayTime, "x"}},
         SettingField::Period,
         seconds,
         {250, 10000, 120, 10}},
        {{{SettingField::Period, "30"}, {SettingField::DisplayTime, "x"}},
         SettingField::DisplayTime,
         "Enter an integer.",
         {100, 10000, 30, 10}},
    };
    for (const Case& c : cases) {
        SettingsForm form;
        const std::optional<FieldRefusal> refusal = Save(form, c.typed);
        SCOPED_TRACE(c.message);
        ASSERT_EQ(refusal.has_value(), c.refused.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->field, *c.refused);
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
    ASSERT_FALSE(Save(form, {{SettingField::ScanRange, "250"},
                             {SettingField::DisplayTime, "36000"},
                             {SettingField::FreshMinutes, "1440"}}));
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

}  // namespace lumeridan
