// lumeridan-cli over the X-Plane link against the stand-in simulator on loopback: the values
// cross UDP as X-Plane sends them and must announce what the replay announces for that position.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Lines.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

const std::string kDataDirectory = LUMERIDAN_DATA_DIR;
constexpr int kLines = 8;

// A parked aircraft whose position a 32-bit float holds exactly, as X-Plane sends it, so the
// replay and the link see the very same numbers.
constexpr const char* kSample = "51.5,-0.25,32000,90";

// The console takes its real 10 ms per candidate: over London a 10 NM range keeps a city line to
// under 2 s, so the eight lines come well inside the wait below.
std::vector<std::string> Settings() {
    return {"--data-dir",       kDataDirectory,     "--range", "10",
            "--front-and-back", "--suppress-below", "0"};
}

TEST(XPlaneProcessTest, AnnouncesWhatTheReplayAnnouncesForTheSamePosition) {
    TempDirectory directory;
    std::string track;
    for (int line = 0; line < kLines; ++line) {
        track += std::string(kSample) + "\n";
    }
    const std::string trackPath = directory.WriteFile("parked.csv", track);

    std::vector<std::string> replayCommand = {LUMERIDAN_REPLAY_PATH, "--no-pauses"};
    for (const std::string& setting : Settings()) {
        replayCommand.push_back(setting);
    }
    replayCommand.push_back(trackPath);
    ChildProcess replay(replayCommand, {}, directory.Path(), "replay");
    ASSERT_EQ(replay.WaitForExit(15s), 0) << replay.Err();
    std::vector<std::string> expected;
    for (const std::string& line : Lines(replay.Out())) {
        expected.push_back(line.substr(line.find('\t') + 1));
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kLines));

    ChildProcess simulator({LUMERIDAN_XPLANE_STANDIN_PATH, "--port", "0", "--track", trackPath}, {},
                           directory.Path(), "simulator");
    const auto listening = simulator.WaitForLine("listening on ", 5s);
    ASSERT_TRUE(listening) << simulator.Err();
    const std::string endpoint = listening->substr(listening->find(" on ") + 4);

    std::vector<std::string> cliCommand = {LUMERIDAN_CLI_PATH, "--link",   "xplane", "--xplane",
                                           endpoint,           "--period", "0",      "--verbose"};
    for (const std::string& setting : Settings()) {
        cliCommand.push_back(setting);
    }
    ChildProcess cli(cliCommand, {{"LUMERIDAN_XPLANE", ""}}, directory.Path(), "cli");
    ASSERT_TRUE(cli.WaitForErr("Connected with X-Plane!", 10s)) << cli.Err();
    for (int wait = 0; wait < 300 && Lines(cli.Out()).size() < expected.size(); ++wait) {
        std::this_thread::sleep_for(50ms);
    }
    cli.Signal(SIGTERM);
    ASSERT_EQ(cli.WaitForExit(5s), 0) << cli.Err();

    std::vector<std::string> shown = Lines(cli.Out());
    ASSERT_GE(shown.size(), expected.size()) << cli.Err();
    shown.resize(expected.size());
    EXPECT_EQ(shown, expected);
    // The link's own account of the simulator's input, told when it closes.
    EXPECT_NE(cli.Err().find("X-Plane datagrams: "), std::string::npos) << cli.Err();
}

}  // namespace

}  // namespace lumeridan
