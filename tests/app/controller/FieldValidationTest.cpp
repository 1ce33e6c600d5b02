#include <gtest/gtest.h>

#include <string>

#include "app/controller/IntegerField.h"
#include "tests/app/controller/ControllerFixture.h"

namespace lumeridan {

namespace {

TEST(ParseIntegerField, ReadsLikeTheFrameworksIntegerField) {
    struct Case {
        std::string text;
        IntegerReading reading;
        std::int32_t value;
    };
    const Case cases[] = {
        {"500", IntegerReading::Number, 500},
        {"12abc", IntegerReading::Number, 12},
        {"  \t-7", IntegerReading::Number, -7},
        {"+42", IntegerReading::Number, 42},
        {"007", IntegerReading::Number, 7},
        {"-0", IntegerReading::Number, 0},
        {"3 4", IntegerReading::Number, 3},
        {"2147483647", IntegerReading::Number, 2147483647},
        {"-2147483648", IntegerReading::Number, -2147483647 - 1},
        {"", IntegerReading::NotANumber, 0},
        {"   ", IntegerReading::NotANumber, 0},
        {"abc", IntegerReading::NotANumber, 0},
        {"-", IntegerReading::NotANumber, 0},
        {"+-1", IntegerReading::NotANumber, 0},
        {"- 1", IntegerReading::NotANumber, 0},
        {"0x10", IntegerReading::Number, 0},
        {"2147483648", IntegerReading::TooLarge, 0},
        {"-2147483649", IntegerReading::TooLarge, 0},
        {std::string(200, '9'), IntegerReading::TooLarge, 0},
        // Only the first 63 characters are read: the digit at position 64 is never seen.
        {std::string(63, ' ') + "5", IntegerReading::NotANumber, 0},
        {std::string(62, ' ') + "59", IntegerReading::Number, 5},
    };
    for (const Case& c : cases) {
        const ParsedInteger parsed = ParseIntegerField(c.text);
        EXPECT_EQ(parsed.reading, c.reading) << '"' << c.text << '"';
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
    }
}

using FieldValidationTest = ControllerFixture;

// One box's text on "&Set!": either taken as value, or refused with message and nothing applied.
TEST_F(FieldValidationTest, EachBoxIsCheckedAgainstItsInclusiveBounds) {
    struct Case {
        ControlId box;
        std::string text;
        std::string message;  // empty: accepted
        std::int32_t value;
    };
    const std::string range = "Enter an integer between 0 and 500.";
    const Case cases[] = {
        {IDC_SCAN_RANGE, "501", range, 0},
        {IDC_SCAN_RANGE, "500", "", 500},
        {IDC_SCAN_RANGE, "0", "", 0},
        {IDC_SCAN_RANGE, "-1", range, 0},
        {IDC_SCAN_RANGE, "12abc", "", 12},
        {IDC_SCAN_RANGE, "", "Enter an integer.", 0},
        {IDC_SCAN_RANGE, "abc", "Enter an integer.", 0},
        {IDC_SCAN_RANGE, "99999999999", range, 0},
        {IDC_SCAN_RANGE, "-99999999999", range, 0},
        {IDC_SUPPRESS_BELOW, "60000", "", 60000},
        {IDC_SUPPRESS_BELOW, "60001", "Enter an integer between 0 and 60000.", 0},
        {IDC_PERIOD, "0", "", 0},
        {IDC_PERIOD, "36001", "Enter an integer between 0 and 36000.", 0},
        {IDC_DISPLAY_TIME, "36000", "", 36000},
        {IDC_DISPLAY_TIME, "-5", "Enter an integer between 0 and 36000.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " \"" + c.text + "\"");
        Make(workers.UntilStopped("SimConnect"), workers.UntilStopped("FSUIPC"));
        view.messages.clear();
        view.focused.clear();
        view.timerIntervals.clear();
        view.texts[c.box] = c.text;
        settings.scanRangeNm = -1;

        controller->OnSetClicked();

        if (c.message.empty()) {
            EXPECT_TRUE(view.messages.empty());
            EXPECT_NE(settings.scanRangeNm, -1);
            EXPECT_TRUE(controller->HasWorker());
            const SettingsForm& form = controller->Form();
            const std::int32_t fields[] = {form.m_scanRangeNm, form.m_suppressBelowFt,
                                           form.m_periodSec, form.m_displaySec};
            EXPECT_EQ(fields[c.box - IDC_SCAN_RANGE], c.value);
        } else {
            EXPECT_EQ(view.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(view.focused, std::vector<ControlId>{c.box});
            EXPECT_EQ(settings.scanRangeNm, -1);  // nothing applied
            EXPECT_FALSE(controller->HasWorker());
            EXPECT_TRUE(view.timerIntervals.empty());
        }
    }
}

TEST_F(FieldValidationTest, SavingStopsAtTheFirstRefusedBox) {
    view.texts[IDC_SCAN_RANGE] = "501";
    view.texts[IDC_SUPPRESS_BELOW] = "abc";
    controller->OnSetClicked();
    EXPECT_EQ(view.messages, std::vector<std::string>{"Enter an integer between 0 and 500."});
    EXPECT_EQ(view.focused, std::vector<ControlId>{IDC_SCAN_RANGE});
}

TEST_F(FieldValidationTest, BoxesBeforeTheRefusedOneAreSavedAndTheRestKeepTheirValues) {
    view.texts[IDC_SCAN_RANGE] = "250";
    view.texts[IDC_SUPPRESS_BELOW] = "70000";
    view.texts[IDC_PERIOD] = "30";
    controller->OnSetClicked();
    EXPECT_EQ(controller->Form().m_scanRangeNm, 250);
    // A refused value never lands in its field.
    EXPECT_EQ(controller->Form().m_suppressBelowFt, 10000);
    EXPECT_EQ(controller->Form().m_periodSec, 120);
}

TEST_F(FieldValidationTest, ARunningWorkerAndTheTimerGoOnAfterARefusedPress) {
    controller->OnSetClicked();
    view.texts[IDC_DISPLAY_TIME] = "";
    controller->OnSetClicked();
    EXPECT_TRUE(controller->HasWorker());
    EXPECT_EQ(view.timerIntervals.size(), 1u);
    EXPECT_TRUE(sleeper.Pauses().empty());
    EXPECT_EQ(workers.Ended(), 0u);
}

}  // namespace

}  // namespace lumeridan
