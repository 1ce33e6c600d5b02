/*
 * Tests OptionTable's parsing and refusals, ReadWholeNumber, and the help layout. The fixture
 * registers a flag, two free values and a bounded number, each with a handler that records what it
 * receives, so a test can compare what Parse delivered. The parsing case checks order, "=" forms
 * and positional arguments. The refusal cases check that the first problem is reported with the
 * option's name, and the help case checks the column and the wrapping.
 */
#include "app/options/OptionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeridan {

namespace {

// A table with one of each: a flag, a free value, a bounded number.
class OptionTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Counts calls, so a value spelled like --quiet can be shown not to trigger the flag.
        table.Flag("quiet", "say less", [this] { ++quiet; });
        table.Value("name", "TEXT", "a name", [this](const std::string& value) {
            names.push_back(value);
            return std::optional<std::string>();
        });
        table.Value("count", "N", "how many", [this](const std::string& value) {
            // Bounds of 1 to 10; any refusal text comes from ReadWholeNumber.
            return ReadWholeNumber(value, 1, 10, count);
        });
        table.Value(
            "filter", "TEXT", "may be empty",
            [this](const std::string& value) {
                filters.push_back(value);
                return std::optional<std::string>();
            },
            OptionTable::Empty::Taken);
    }

    OptionTable table;
    int quiet = 0;
    std::vector<std::string> names;
    std::int64_t count = 0;
    std::vector<std::string> filters;
};

TEST_F(OptionTableTest, ReadsFlagsValuesAndPositionalArgumentsInOrder) {
    std::vector<std::string> positional;
    // Traced: "--name=--quiet" gives "--quiet" and leaves quiet at 1, and "--name" "-x" takes "-x"
    // as the value. A lone "-" stays positional, and "--filter" "" and "--filter=" each give an
    // empty value.
    const std::vector<std::string> arguments = {
        "first", "--quiet", "--name", "a",        "--name=b=c", "--name=--quiet", "--name", "-x",
        "-",     "--count", "10",     "--filter", "",           "--filter=",      "last"};
    EXPECT_EQ(table.Parse(arguments, &positional), std::nullopt);
    EXPECT_EQ(quiet, 1);
    // After '=' a value is whatever follows, even an option's name.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b=c", "--quiet", "-x"}));
    EXPECT_EQ(count, 10);
    EXPECT_EQ(filters, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(positional, (std::vector<std::string>{"first", "-", "last"}));
}

TEST_F(OptionTableTest, RefusesWithTheOptionsName) {
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // A separate value that begins with "--" counts as missing rather than being taken, while
    // "--name=" gives an empty value. "-q" is refused as unknown rather than kept as positional,
    // and with no positional list passed, "stray" is refused as unexpected.
    const Case cases[] = {
        {{"--loud"}, "--loud: unknown option"},
        {{"--loud=1"}, "--loud: unknown option"},
        {{"-q"}, "-q: unknown option"},
        {{"--quiet=yes"}, "--quiet: takes no value"},
        {{"--name"}, "--name: missing value"},
        {{"--name", "--quiet"}, "--name: missing value"},
        {{"--name", "--loud"}, "--name: missing value"},
        {{"--name", ""}, "--name: empty value"},
        {{"--name="}, "--name: empty value"},
        {{"--count", "0"}, "--count: not a whole number from 1 to 10: \"0\""},
        {{"--count=11"}, "--count: not a whole number from 1 to 10: \"11\""},
        {{"--count", "2x"}, "--count: not a whole number from 1 to 10: \"2x\""},
        {{"stray"}, "stray: unexpected argument"},
        // The first problem wins; nothing after it is read.
        {{"--count", "x", "--loud"}, "--count: not a whole number from 1 to 10: \"x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.Parse(c.arguments), c.problem);
    }
}

TEST(ReadWholeNumber, TakesOnlyAWholeDecimalNumberWithinTheBounds) {
    struct Case {
        const char* text;
        bool accepted;
        std::int64_t value;
    };
    // Accepts a leading minus and leading zeros ("007" is 7). Refuses spaces, "+", decimals, hex
    // and numbers beyond std::int64_t, and every refused case expects the value to stay 0.
    const Case cases[] = {
        {"0", true, 0},
        {"-5", true, -5},
        {"500", true, 500},
        {"007", true, 7},
        {"501", false, 0},
        {"-6", false, 0},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"1.0", false, 0},
        {"0x10", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t value = 0;
        const std::optional<std::string> refusal = ReadWholeNumber(c.text, -5, 500, value);
        EXPECT_EQ(!refusal, c.accepted) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(OptionTableHelp, AlignsTheHelpAndWrapsItOnSpaces) {
    OptionTable table;
    table.Flag("short", "fits", [] {});
    table.Value("a-rather-long-option-name", "VALUE", "goes below its option",
                [](const std::string&) { return std::optional<std::string>(); });
    table.Flag("wordy",
               "one two three four five six seven eight nine ten eleven twelve thirteen "
               "fourteen",
               [] {});
    // Descriptions start at column 28: "  --short" is 9 characters, so 19 spaces follow it.
    const std::string column(28, ' ');
    // The long option plus VALUE reaches past the column, so its description moves to the next
    // line. Wrapped text breaks at a space and restarts at column 28.
    EXPECT_EQ(table.Help(), "  --short" + std::string(28 - 9, ' ') + "fits\n" +
                                "  --a-rather-long-option-name VALUE\n" + column +
                                "goes below its option\n" + "  --wordy" + std::string(28 - 9, ' ') +
                                "one two three four five six seven eight nine ten\n" + column +
                                "eleven twelve thirteen fourteen\n");
}

}  // namespace

}  // namespace lumeridan
