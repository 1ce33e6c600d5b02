#include "app/cli/CliOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CliProgram.h"
#include "app/process/LinkTable.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

// What one option does to CliOptions, compared with the defaults.
struct AcceptedCase {
    std::vector<std::string> arguments;
    void (*expect)(CliOptions& expected);
};

void ExpectSame(const CliOptions& actual, const CliOptions& expected) {
    EXPECT_EQ(actual.link, expected.link);
    EXPECT_EQ(actual.frontOnly, expected.frontOnly);
    EXPECT_EQ(actual.fieldTexts, expected.fieldTexts);
    EXPECT_EQ(actual.kindMask, expected.kindMask);
    EXPECT_EQ(actual.wording, expected.wording);
    EXPECT_EQ(actual.dataDirectory, expected.dataDirectory);
    EXPECT_EQ(actual.endpoints, expected.endpoints);
    EXPECT_EQ(actual.exitOnQuit, expected.exitOnQuit);
    EXPECT_EQ(actual.askWithIdent, expected.askWithIdent);
    EXPECT_EQ(actual.flightLog, expected.flightLog);
    EXPECT_EQ(actual.flightLogDirectory, expected.flightLogDirectory);
    EXPECT_EQ(actual.help, expected.help);
    EXPECT_EQ(actual.version, expected.version);
    ASSERT_EQ(actual.web.has_value(), expected.web.has_value());
    if (expected.web) {
        EXPECT_EQ(actual.web->host, expected.web->host);
        EXPECT_EQ(actual.web->port, expected.web->port);
    }
    EXPECT_EQ(actual.askButton, expected.askButton);
}

TEST(CliOptionsTest, EachOptionSetsItsOwnPart) {
    const AcceptedCase cases[] = {
        {{}, [](CliOptions&) {}},
        {{"--link", "simconnect"}, [](CliOptions& o) { o.link = LinkMode::SimConnect; }},
        {{"--link=fsuipc", "--front-and-back"}, [](CliOptions& o) { o.frontOnly = false; }},
        {{"--front-and-back", "--front-only"}, [](CliOptions&) {}},
        // Number boxes are kept as typed: the form checks them as it checks the dialog's.
        {{"--range", "501", "--suppress-below=x", "--period", "", "--display", " +7"},
         [](CliOptions& o) {
             o.fieldTexts = {{SettingField::ScanRange, "501"},
                             {SettingField::SuppressBelow, "x"},
                             {SettingField::Period, ""},
                             {SettingField::DisplayTime, " +7"}};
         }},
        {{"--no-log", "--log", "/flights"},
         [](CliOptions& o) { o.flightLogDirectory = "/flights"; }},
        {{"--log=/f", "--no-log"},
         [](CliOptions& o) {
             o.flightLogDirectory = "/f";
             o.flightLog = false;
         }},
        {{"--fresh", "30"},
         [](CliOptions& o) {
             o.fieldTexts = {{SettingField::FreshMinutes, "30"}};
         }},
        {{"--range", "1", "--range", "2"},
         [](CliOptions& o) {
             o.fieldTexts = {{SettingField::ScanRange, "2"}};
         }},
        {{"--kinds", "highest-mountain,nearest-other"}, [](CliOptions& o) { o.kindMask = 36; }},
        {{"--kinds",
          "nearest-other,greatest-other,nearest-mountain,highest-mountain,nearest-city,"
          "largest-city"},
         [](CliOptions&) {}},
        {{"--kinds="}, [](CliOptions& o) { o.kindMask = 0; }},
        {{"--data-dir", "/data"}, [](CliOptions& o) { o.dataDirectory = "/data"; }},
        {{"--language", "de", "--distance=km", "--height", "ft"},
         [](CliOptions& o) {
             o.wording = {Language::German, DistanceUnit::Kilometres, HeightUnit::Feet};
         }},
        {{"--language", "nl", "--distance", "mi", "--language", "en", "--height", "m"},
         [](CliOptions& o) { o.wording.distance = DistanceUnit::StatuteMiles; }},
        {{"--web", "9000"},
         [](CliOptions& o) {
             o.web = WebAddress{"127.0.0.1", 9000};
         }},
        {{"--ask-button", "Throttle Quadrant button 12"},
         [](CliOptions& o) {
             o.askButton = AskButton{"Throttle Quadrant", 11};
         }},
        {{"--web=0.0.0.0:8080"},
         [](CliOptions& o) {
             o.web = WebAddress{"0.0.0.0", 8080};
         }},
        {{"--exit-on-quit", "--ask-with-ident", "--version", "--help"},
         [](CliOptions& o) {
             o.exitOnQuit = true;
             o.askWithIdent = true;
             o.version = true;
             o.help = true;
         }},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CliOptionsResult parsed = ParseCliOptions(c.arguments);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        CliOptions expected;
        c.expect(expected);
        ExpectSame(parsed.options, expected);
    }
}

// Every link's endpoint option comes from its row, and keeps its value for that link only.
TEST(CliOptionsTest, EndpointOptionsComeFromTheLinkTable) {
    for (const LinkRow* row : LinkTable()) {
        SCOPED_TRACE(row->name);
        const CliOptionsResult named = ParseCliOptions({"--link", row->name});
        ASSERT_FALSE(named.error) << *named.error;
        EXPECT_EQ(named.options.link, row->mode);
        if (row->endpointOption == nullptr) {
            continue;
        }
        const std::string option = std::string("--") + row->endpointOption;
        const CliOptionsResult parsed = ParseCliOptions({option + "=a=b", option, "[::1]:5401"});
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.options.endpoints,
                  (std::map<LinkMode, std::string>{{row->mode, "[::1]:5401"}}));
        EXPECT_NE(CliUsage().find(option + " " + row->endpointValue), std::string::npos);
    }
}

std::string LinkNames() {
    std::string names;
    for (const LinkRow* row : LinkTable()) {
        names += (names.empty() ? "" : "|") + std::string(row->name);
    }
    return names;
}

// The whole program, refused before it starts anything: status 2, the reason first.
TEST(CliOptionsTest, RefusalsNameTheOffendingArgument) {
    const TempDirectory directory;
    const std::string aFile = directory.WriteFile("plain", "");
    struct Case {
        std::vector<std::string> arguments;
        std::string notice;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus: unknown option"},
        {{"--bogus=1"}, "--bogus: unknown option"},
        {{"-r"}, "-r: unknown option"},
        {{"track.csv"}, "track.csv: unexpected argument"},
        {{"--range"}, "--range: missing value"},
        {{"--help=yes"}, "--help: takes no value"},
        {{"--kinds", "largest-city,volcano"}, "--kinds: unknown kind \"volcano\""},
        {{"--kinds", "largest-city,"}, "--kinds: unknown kind \"\""},
        {{"--kinds", "Largest-City"}, "--kinds: unknown kind \"Largest-City\""},
        {{"--link", "nosuchsim"}, "--link: unknown link \"nosuchsim\" (" + LinkNames() + ")"},
        {{"--language", "klingon"},
         "--language: unknown language \"klingon\" (en|de|fr|es|it|pt|nl)"},
        {{"--language", "DE"}, "--language: unknown language \"DE\" (en|de|fr|es|it|pt|nl)"},
        {{"--distance", "NM"}, "--distance: unknown unit \"NM\" (nm|km|mi)"},
        {{"--height", "feet"}, "--height: unknown unit \"feet\" (m|ft)"},
        {{"--language", ""}, "--language: empty value"},
        // An empty value or a following option is no value: the option lacking it is named.
        {{"--link", ""}, "--link: empty value"},
        {{"--xplane", ""}, "--xplane: empty value"},
        {{"--data-dir="}, "--data-dir: empty value"},
        {{"--speech-wav", "--speak"}, "--speech-wav: missing value"},
        {{"--range", "--period", "5"}, "--range: missing value"},
        // The number boxes are refused with the dialog's words, named by their option.
        {{"--range", "501"}, "--range: Enter an integer between 0 and 500."},
        {{"--range=-1"}, "--range: Enter an integer between 0 and 500."},
        {{"--suppress-below", "60001"}, "--suppress-below: Enter an integer between 0 and 60000."},
        {{"--period", ""}, "--period: Enter an integer."},
        {{"--display", "36001"}, "--display: Enter an integer between 0 and 36000."},
        {{"--display", "x", "--range", "501"}, "--range: Enter an integer between 0 and 500."},
        {{"--fresh", "1441"}, "--fresh: Enter an integer between 0 and 1440."},
        {{"--log="}, "--log: empty value"},
        {{"--data-dir", "/nonexistent"}, "--data-dir: no such directory: /nonexistent"},
        {{"--web", "host:99999"}, "--web: port not a whole number from 1 to 65535: \"99999\""},
        {{"--ask-button", "Yoke button 0"},
         "--ask-button: not a device's name, \" button \" and a number from 1: \"Yoke button 0\""},
        {{"--data-dir", aFile}, "--data-dir: not a directory: " + aFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::ostringstream err;
        std::string shown;
        const int status = RunCli(
            c.arguments,
            [&shown](const std::string& bytes) {
                shown += bytes;
                return LineWrite{};
            },
            err);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err.str(), "lumeridan-cli: " + c.notice +
                                 "\nlumeridan-cli: run 'lumeridan-cli --help' for the options\n");
        EXPECT_EQ(shown, "");
    }
}

TEST(CliOptionsTest, HelpListsEveryOptionAndLink) {
    const std::string usage = CliUsage();
    for (const char* option :
         {"--link", "--range NM", "--suppress-below FT", "--display SEC", "--period SEC",
          "--front-only", "--front-and-back", "--kinds LIST", "--data-dir DIR", "--fresh MINUTES",
          "--exit-on-quit", "--ask-with-ident", "--help", "--version"}) {
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(usage.find(LinkNames()), std::string::npos);
}

}  // namespace

}  // namespace lumeridan
