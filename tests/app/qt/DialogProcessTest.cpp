#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan::qt {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 10s;
constexpr auto kEndLimit = 5s;

// Whether process pid has its own handler for signalNumber yet (the caught set in /proc), so a
// signal sent now is one the program answers rather than the default end.
bool Catches(pid_t pid, int signalNumber) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return ((caught >> (signalNumber - 1)) & 1U) != 0;
        }
    }
    return false;
}

bool WaitUntilCatching(pid_t pid, int signalNumber) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!Catches(pid, signalNumber)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class DialogProcessTest : public ::testing::TestWithParam<int> {};

// A stop from outside closes the dialog as its close box would: the program ends on its own, with
// exit 0, instead of being cut off by the signal.
TEST_P(DialogProcessTest, EndsCleanlyOnAStopSignal) {
    TempDirectory directory;
    ChildProcess dialog({LUMERIDAN_DIALOG_PATH, "--data-dir", LUMERIDAN_DATA_DIR},
                        {{"QT_QPA_PLATFORM", "offscreen"}}, directory.Path(), "dialog");
    ASSERT_TRUE(WaitUntilCatching(dialog.Pid(), GetParam())) << dialog.Err();

    dialog.Signal(GetParam());

    EXPECT_EQ(dialog.WaitForExit(kEndLimit), 0) << dialog.Err();
}

INSTANTIATE_TEST_SUITE_P(Signals, DialogProcessTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

// Over SSH or on a console there is no window system: whatever ends before the dialog opens must
// not need one.
TEST(DialogCommandLineTest, IsAnsweredWithoutAWindowSystem) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;  // the beginning of standard output
        std::string err;  // the whole of standard error
    };
    TempDirectory directory;
    const std::string aFile = directory.WriteFile("plain", "");
    const Case cases[] = {
        {{"--help"}, 0, "Usage: ", ""},
        {{"--version"}, 0, "Lumeridan ", ""},
        {{"--bogus"}, 2, "", "Lumeridan: Unknown option 'bogus'.\n"},
        {{"stray"}, 2, "", "Lumeridan: stray: unexpected argument\n"},
        {{"--data-dir", "/nonexistent"},
         2,
         "",
         "Lumeridan: --data-dir: no such directory: /nonexistent\n"},
        {{"--data-dir", aFile}, 2, "", "Lumeridan: --data-dir: not a directory: " + aFile + "\n"},
        {{"--data-dir", ""}, 2, "", "Lumeridan: --data-dir: empty value\n"},
        {{"--xplane", ""}, 2, "", "Lumeridan: --xplane: empty value\n"},
        {{"--data-dir", "--reset-settings"}, 2, "", "Lumeridan: --data-dir: missing value\n"},
    };
    // A kept-settings file that cannot be removed, because a directory stands in its place.
    std::filesystem::create_directories(directory.Path() / "config" / "Lumeridan" /
                                        "Lumeridan.conf");
    const std::map<std::string, std::string> console = {
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"QT_QPA_PLATFORM", ""},
        {"XDG_CONFIG_HOME", (directory.Path() / "config").string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> command = {LUMERIDAN_DIALOG_PATH};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess dialog(command, console, directory.Path(), "dialog");
        EXPECT_EQ(dialog.WaitForExit(kEndLimit), c.status);
        EXPECT_EQ(dialog.Out().rfind(c.out, 0), 0u) << dialog.Out();
        EXPECT_EQ(dialog.Err(), c.err);
    }
    // What the dialog keeps to itself is named, with the console's options for it.
    ChildProcess help({LUMERIDAN_DIALOG_PATH, "--help"}, console, directory.Path(), "help");
    EXPECT_EQ(help.WaitForExit(kEndLimit), 0);
    EXPECT_NE(help.Out().find("The web page, the flight log and skipping repeats are set in the "
                              "dialog\n"),
              std::string::npos)
        << help.Out();
    EXPECT_NE(help.Out().find("as --web, --log, --no-log and --fresh."), std::string::npos);
    ChildProcess reset({LUMERIDAN_DIALOG_PATH, "--reset-settings"}, console, directory.Path(),
                       "reset");
    EXPECT_EQ(reset.WaitForExit(kEndLimit), 1);
    EXPECT_NE(reset.Err().find("--reset-settings: cannot remove the kept settings in "),
              std::string::npos)
        << reset.Err();
    ChildProcess full({LUMERIDAN_DIALOG_PATH, "--help"}, console, directory.Path(), "full",
                      ChildProcess::Input::None, ChildProcess::Output::FullDisk);
    EXPECT_EQ(full.WaitForExit(kEndLimit), 1);
    EXPECT_EQ(full.Err(), "Lumeridan: cannot write standard output: No space left on device\n");
}

}  // namespace

}  // namespace lumeridan::qt
