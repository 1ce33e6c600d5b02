#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/TerminalPrompt.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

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
    std::string shown;
    std::ostringstream err;
    ConsoleOutput output(
        [&shown](const std::string& bytes) {
            shown += bytes;
            return LineWrite{};
        },
        err);
    int reads = 0;
    TerminalPrompt prompt(output, test.interactive, [&] {
        ++reads;
        return test.typed;
    });
    EXPECT_EQ(prompt.AskForDataFile("nowhere/Lumeridan_Cities.csv"), test.expected);
    EXPECT_EQ(err.str(), test.notices);
    EXPECT_EQ(reads, test.interactive ? 1 : 0);
    output.Close();
    EXPECT_EQ(shown, "");
}

constexpr const char* kQuestion =
    "lumeridan-cli: nowhere/Lumeridan_Cities.csv: Cannot open data file! (No such file or "
    "directory)\n"
    "Path of a file to open instead (empty to go on without it): ";

INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalPromptTest,
    ::testing::Values(
        PromptCase{true, "/elsewhere/cities.csv", "/elsewhere/cities.csv", kQuestion},
        PromptCase{true, "", std::nullopt, kQuestion},
        PromptCase{true, std::nullopt, std::nullopt,
                   "lumeridan-cli: nowhere/Lumeridan_Cities.csv: Cannot open data file! (No such "
                   "file or directory)\n"
                   "Path of a file to open instead (empty to go on without it): \n"},
        PromptCase{false, "never read", std::nullopt,
                   "lumeridan-cli: nowhere/Lumeridan_Cities.csv: Cannot open data file! (No such "
                   "file or directory) No terminal to ask for another; going on without it.\n"}));

// The reason is the system's, found by trying the file again.
TEST(TerminalPromptReason, SaysWhyTheFileCannotBeOpened) {
    const TempDirectory directory;
    const std::string locked = directory.WriteFile("locked.csv", "x");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const bool lockedOut = !std::ifstream(locked);  // not so for a privileged user
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {(directory.Path() / "missing.csv").string(), " (No such file or directory)"},
        {directory.Path().string(), " (not a regular file)"},
        {directory.WriteFile("readable.csv", "x"), ""},  // can be opened by now
    };
    if (lockedOut) {
        cases.push_back({locked, " (Permission denied)"});
    }
    for (const Case& c : cases) {
        std::ostringstream err;
        ConsoleOutput output([](const std::string&) { return LineWrite{}; }, err);
        TerminalPrompt prompt(output, false, [] { return std::nullopt; });
        EXPECT_EQ(prompt.AskForDataFile(c.path), std::nullopt);
        EXPECT_EQ(err.str(), "lumeridan-cli: " + c.path + ": Cannot open data file!" + c.reason +
                                 " No terminal to ask for another; going on without it.\n");
    }
}

}  // namespace

}  // namespace lumeridan
