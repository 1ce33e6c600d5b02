#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/CliOptions.h"
#include "tests/cli/CliSessionFixture.h"

namespace {

struct SettingsCase {
    std::vector<std::string> arguments;
    DialogSettings expected;
    const char* worker;
};

DialogSettings With(void (*change)(DialogSettings&)) {
    DialogSettings settings;
    change(settings);
    return settings;
}

class CliSettingsTest : public CliSessionFixture,
                        public ::testing::WithParamInterface<SettingsCase> {};

// Accepted options reach the settings block exactly as one accepted "&Set!" with those controls.
TEST_P(CliSettingsTest, FillsTheBlockAndStartsTheChosenWorker) {
    const SettingsCase& test = GetParam();
    ASSERT_FALSE(Start(test.arguments));
    const DialogSettings& expected = test.expected;
    EXPECT_EQ(settings.linkMode, expected.linkMode);
    EXPECT_EQ(settings.scanRangeNm, expected.scanRangeNm);
    EXPECT_EQ(settings.frontOnly, expected.frontOnly);
    EXPECT_EQ(settings.suppressBelowFt, expected.suppressBelowFt);
    EXPECT_EQ(settings.periodSec, expected.periodSec);
    EXPECT_EQ(settings.displaySec, expected.displaySec);
    EXPECT_EQ(settings.kindMask, expected.kindMask);
    ASSERT_TRUE(Eventually([this] { return !WorkersStarted().empty(); }));
    EXPECT_EQ(WorkersStarted(), std::vector<std::string>{test.worker});
    EXPECT_EQ(session->Controller().m_timerId, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CliSettingsTest,
    ::testing::Values(
        SettingsCase{{}, DialogSettings{}, "FSUIPC"},
        SettingsCase{{"--link", "simconnect"},
                     With([](DialogSettings& s) { s.linkMode = LinkSimConnect; }),
                     "SimConnect"},
        SettingsCase{{"--link", "flightgear"},
                     With([](DialogSettings& s) { s.linkMode = LinkFlightGear; }),
                     "FlightGear"},
        SettingsCase{{"--link=fsuipc", "--front-and-back"},
                     With([](DialogSettings& s) { s.frontOnly = 0; }),
                     "FSUIPC"},
        SettingsCase{{"--front-and-back", "--front-only"}, DialogSettings{}, "FSUIPC"},
        SettingsCase{{"--kinds", "highest-mountain,nearest-other"},
                     With([](DialogSettings& s) { s.kindMask = 36; }),
                     "FSUIPC"},
        SettingsCase{{"--kinds",
                      "nearest-other,greatest-other,nearest-mountain,highest-mountain,"
                      "nearest-city,largest-city"},
                     DialogSettings{},
                     "FSUIPC"},
        SettingsCase{{"--kinds="}, With([](DialogSettings& s) { s.kindMask = 0; }), "FSUIPC"},
        SettingsCase{{"--range", "0", "--suppress-below", "0", "--period", "0", "--display", "0"},
                     With([](DialogSettings& s) {
                         s.scanRangeNm = 0;
                         s.suppressBelowFt = 0;
                         s.periodSec = 0;
                         s.displaySec = 0;
                     }),
                     "FSUIPC"},
        SettingsCase{{"--range", "500", "--suppress-below", "60000", "--period", "36000",
                      "--display", "36000"},
                     With([](DialogSettings& s) {
                         s.scanRangeNm = 500;
                         s.suppressBelowFt = 60000;
                         s.periodSec = 36000;
                         s.displaySec = 36000;
                     }),
                     "FSUIPC"},
        SettingsCase{{"--range", "12abc", "--display", " +7"},
                     With([](DialogSettings& s) {
                         s.scanRangeNm = 12;
                         s.displaySec = 7;
                     }),
                     "FSUIPC"},
        SettingsCase{
            {"--range=-0"}, With([](DialogSettings& s) { s.scanRangeNm = 0; }), "FSUIPC"}));

struct RefusalCase {
    std::vector<std::string> arguments;
    ControlId box;
    const char* message;
};

class CliRefusalTest : public CliSessionFixture,
                       public ::testing::WithParamInterface<RefusalCase> {};

// A refused value names its option, says what the dialog says, and starts nothing.
TEST_P(CliRefusalTest, RefusesWithTheDialogsMessage) {
    const RefusalCase& test = GetParam();
    const std::optional<FieldRefusal> refusal = Start(test.arguments);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->box, test.box);
    EXPECT_EQ(refusal->message, test.message);
    EXPECT_EQ(settings.kindMask, 0u) << "the block was written";
    EXPECT_FALSE(session->Controller().HasWorker());
    EXPECT_EQ(session->Controller().m_timerId, -1);
}

constexpr const char* kNotANumber = "Enter an integer.";
constexpr const char* kRange = "Enter an integer between 0 and 500.";
constexpr const char* kSuppress = "Enter an integer between 0 and 60000.";
constexpr const char* kSeconds = "Enter an integer between 0 and 36000.";

INSTANTIATE_TEST_SUITE_P(
    Values, CliRefusalTest,
    ::testing::Values(RefusalCase{{"--range", "501"}, IDC_SCAN_RANGE, kRange},
                      RefusalCase{{"--range", "-1"}, IDC_SCAN_RANGE, kRange},
                      RefusalCase{{"--range", "99999999999"}, IDC_SCAN_RANGE, kRange},
                      RefusalCase{{"--range", ""}, IDC_SCAN_RANGE, kNotANumber},
                      RefusalCase{{"--range", "abc"}, IDC_SCAN_RANGE, kNotANumber},
                      RefusalCase{{"--suppress-below", "60001"}, IDC_SUPPRESS_BELOW, kSuppress},
                      RefusalCase{{"--period", "36001"}, IDC_PERIOD, kSeconds},
                      RefusalCase{{"--display", "-5"}, IDC_DISPLAY_TIME, kSeconds},
                      RefusalCase{{"--display", "x"}, IDC_DISPLAY_TIME, kNotANumber},
                      // Only the first refusal, in the dialog's order, is reported.
                      RefusalCase{{"--display", "x", "--suppress-below", "-1", "--range", "501"},
                                  IDC_SCAN_RANGE,
                                  kRange},
                      RefusalCase{{"--display", "x", "--period", "36001"}, IDC_PERIOD, kSeconds}));

struct ParseErrorCase {
    std::vector<std::string> arguments;
    const char* error;
};

class CliParseErrorTest : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(CliParseErrorTest, NamesTheOffendingArgument) {
    const CliOptionsResult parsed = ParseCliOptions(GetParam().arguments);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliParseErrorTest,
    ::testing::Values(
        ParseErrorCase{{"--bogus"}, "--bogus: unknown option"},
        ParseErrorCase{{"--bogus=1"}, "--bogus: unknown option"},
        ParseErrorCase{{"-r"}, "-r: unknown option"},
        ParseErrorCase{{"track.csv"}, "track.csv: unexpected argument"},
        ParseErrorCase{{"--range"}, "--range: missing value"},
        ParseErrorCase{{"--kinds", "largest-city,volcano"}, "--kinds: unknown kind \"volcano\""},
        ParseErrorCase{{"--kinds", "largest-city,"}, "--kinds: unknown kind \"\""},
        ParseErrorCase{{"--kinds", "Largest-City"}, "--kinds: unknown kind \"Largest-City\""},
        ParseErrorCase{{"--link", "xplane"},
                       "--link: unknown link \"xplane\" (simconnect, fsuipc or flightgear)"},
        ParseErrorCase{{"--help=yes"}, "--help: takes no value"}));

TEST(CliOptionsTest, KeepsTheOtherSettingsAsGiven) {
    const CliOptionsResult parsed =
        ParseCliOptions({"--data-dir", "/data", "--replay-track=t.csv", "--flightgear",
                         "[::1]:5401", "--exit-on-quit", "--version", "--help"});
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.options.dataDirectory, "/data");
    EXPECT_EQ(parsed.options.replayTrack, "t.csv");
    EXPECT_EQ(parsed.options.flightGearEndpoint, "[::1]:5401");
    EXPECT_TRUE(parsed.options.exitOnQuit);
    EXPECT_TRUE(parsed.options.version);
    EXPECT_TRUE(parsed.options.help);
}

}  // namespace
