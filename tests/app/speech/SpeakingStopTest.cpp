#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/speech/FakeSpeechDaemon.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

// A stop ends the program within about a second whatever the voice is doing; a little more for a
// loaded machine.
constexpr auto kEndLimit = 2s;
// The library's bounded wait for a daemon's answer, and the flight's first lines, with room.
constexpr auto kRunLimit = 15s;

struct StopCase {
    const char* name;
    FakeDaemon::Manner manner;
    // What the program has said (standard error) when the stop comes; empty: the first line of
    // the flight, with the voice still opening.
    const char* saidBefore;
    // Whether "Speech unavailable" is said by the end; either, where the stop races the bounded
    // wait on a loaded machine.
    enum class Notice { Said, NotSaid, Either } unavailable;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class SpeakingStopTest : public ::testing::TestWithParam<StopCase> {};

// The climb out of the bundled flight, narrated through a speech daemon that misbehaves: a stop
// signal ends the program at once, with a clean exit, and a daemon that never answers is told as
// "Speech unavailable" while the flight goes on.
TEST_P(SpeakingStopTest, AStopSignalEndsTheProgramWhateverTheDaemonDoes) {
    const StopCase& c = GetParam();
    TempDirectory directory;
    std::ifstream bundled(std::string(LUMERIDAN_DATA_DIR) + "/tracks/EGLL_LFPG.csv");
    std::ostringstream track;
    track << bundled.rdbuf();
    const std::string trackPath = directory.WriteFile("track.csv", track.str());
    FakeDaemon daemon(c.manner);
    // Few candidates near the track, so that the first line comes soon.
    ChildProcess cli(
        {LUMERIDAN_CLI_PATH, "--speak", "--data-dir", LUMERIDAN_DATA_DIR, "--range", "20",
         "--suppress-below", "500", "--kinds", "greatest-other,nearest-other", "--period", "0",
         "--no-sim-text", "--link", "simconnect", "--replay-track", trackPath},
        {{"SPEECHD_ADDRESS", daemon.Address()}, {"LUMERIDAN_REPLAY_TRACK", ""}}, directory.Path(),
        "cli");
    ASSERT_TRUE(cli.WaitForOut("\n", kRunLimit)) << cli.Err();
    if (c.manner == FakeDaemon::Manner::NeverDone) {
        // A line is in the daemon's hands, which never says it has been spoken.
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (!daemon.Spoken() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(daemon.Spoken()) << cli.Err();
    }
    if (*c.saidBefore != '\0') {
        ASSERT_TRUE(cli.WaitForErr(c.saidBefore, kRunLimit)) << cli.Err();
    }

    cli.Signal(SIGTERM);

    EXPECT_EQ(cli.WaitForExit(kEndLimit), 0) << cli.Err();
    if (c.unavailable != StopCase::Notice::Either) {
        EXPECT_EQ(cli.Err().find("Speech unavailable") != std::string::npos,
                  c.unavailable == StopCase::Notice::Said)
            << cli.Err();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Daemons, SpeakingStopTest,
    ::testing::Values(
        // The library stays stuck in its open call after the bounded wait has given up on it.
        StopCase{"SilentAfterTheNotice", FakeDaemon::Manner::Silent, "Speech unavailable\n",
                 StopCase::Notice::Said},
        // The stop comes while the voice is still waiting for the daemon's first answer.
        StopCase{"SilentWhileOpening", FakeDaemon::Manner::Silent, "", StopCase::Notice::Either},
        StopCase{"NeverDoneWhileSpeaking", FakeDaemon::Manner::NeverDone, "",
                 StopCase::Notice::NotSaid}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace

}  // namespace lumeridan
