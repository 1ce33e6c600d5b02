#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/cli/TerminalPrompt.h"

namespace {

struct PromptCase {
    bool interactive;
    std::optional<std::string> typed;  // nullopt: input ended, or the program is stopping
    std::optional<std::string> expected;
    const char* notices;
};

class TerminalPromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(TerminalPromptTest, AsksOnlyATerminalAndCancelsOnNoAnswer) {
    const PromptCase& test = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ConsoleOutput output(out, err);
    int reads = 0;
    TerminalPrompt prompt(output, test.interactive, [&] {
        ++reads;
        return test.typed;
    });
    EXPECT_EQ(prompt.AskForDataFile("data/Lumeridan_Cities.csv"), test.expected);
    EXPECT_EQ(err.str(), test.notices);
    EXPECT_EQ(reads, test.interactive ? 1 : 0);
    EXPECT_EQ(out.str(), "");
}

constexpr const char* kQuestion =
    "lumeridan-cli: data/Lumeridan_Cities.csv: Cannot open data file!\n"
    "Path of a file to open instead (empty to go on without it): ";

INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalPromptTest,
    ::testing::Values(
        PromptCase{true, "/elsewhere/cities.csv", "/elsewhere/cities.csv", kQuestion},
        PromptCase{true, "", std::nullopt, kQuestion},
        PromptCase{true, std::nullopt, std::nullopt,
                   "lumeridan-cli: data/Lumeridan_Cities.csv: Cannot open data file!\n"
                   "Path of a file to open instead (empty to go on without it): \n"},
        PromptCase{false, "never read", std::nullopt,
                   "lumeridan-cli: data/Lumeridan_Cities.csv: Cannot open data file! No terminal "
                   "to ask for another; going on without it.\n"}));

}  // namespace
