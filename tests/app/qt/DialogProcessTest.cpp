#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "tests/cli/ChildProcess.h"
#include "tests/support/TempDirectory.h"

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

}  // namespace
