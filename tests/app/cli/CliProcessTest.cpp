#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Lines.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

// Bounds for things that take well under a second; only a hang reaches them.
constexpr auto kStartLimit = 5s;
constexpr auto kEndLimit = 3s;
constexpr auto kRunLimit = 15s;

const std::string kDataDirectory = LUMERIDAN_DATA_DIR;

// Few candidates within 20 NM of this stretch of track, so the core's real 10 ms per candidate
// and 100 ms per file keep each run short.
const std::vector<std::string> kSettings = {
    "--data-dir",       kDataDirectory,
    "--range",          "20",
    "--suppress-below", "500",
    "--kinds",          "highest-mountain,nearest-mountain,greatest-other,nearest-other",
};
constexpr const char* kKindMask = "60";

// The shared-memory blocks the FSUIPC client of process pid left behind.
std::vector<std::string> ClientBlocksOf(pid_t pid) {
    const std::string prefix = "FsasmLib:IPC:" + std::to_string(pid) + ":";
    std::vector<std::string> left;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            left.push_back(name);
        }
    }
    return left;
}

std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class CliProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The climb out of the bundled flight, then a sample on the ground: polled again and again
        // once the stand-in's track has run out, it announces nothing, so every run of the track
        // shows the same lines however long it is left running.
        std::ifstream bundled(kDataDirectory + "/tracks/EGLL_LFPG.csv");
        std::ostringstream track;
        std::string line;
        for (int count = 0; count < 12 && std::getline(bundled, line); ++count) {
            track << line << '\n';
        }
        track << "51.40,-0.38,0,140\n";
        trackPath = directory.WriteFile("track.csv", track.str());
        channel = (directory.Path() / "channel").string();
    }

    // What lumeridan-replay shows for the track with the same settings, without its pauses.
    std::vector<std::string> ReplayedLines() {
        ChildProcess replay(
            {LUMERIDAN_REPLAY_PATH, "--no-pauses", "--data-dir", kDataDirectory, "--range", "20",
             "--suppress-below", "500", "--kinds", kKindMask, trackPath},
            {}, directory.Path(), "replay");
        EXPECT_EQ(replay.WaitForExit(kRunLimit), 0);
        std::vector<std::string> texts;
        for (const std::string& line : Lines(replay.Out())) {
            texts.push_back(line.substr(line.find('\t') + 1));
        }
        EXPECT_FALSE(texts.empty());
        return texts;
    }

    // extraEnvironment adds to, or overrides, the test's own variables.
    std::unique_ptr<ChildProcess> StartCli(
        const std::vector<std::string>& arguments,
        std::map<std::string, std::string> extraEnvironment = {},
        ChildProcess::Output output = ChildProcess::Output::File) {
        std::vector<std::string> command = Concat({LUMERIDAN_CLI_PATH}, arguments);
        extraEnvironment.insert({{"LUMERIDAN_FSUIPC_DIR", channel},
                                 {"LUMERIDAN_REPLAY_TRACK", ""},
                                 {"LUMERIDAN_FLIGHTGEAR", ""}});
        return std::make_unique<ChildProcess>(command, extraEnvironment, directory.Path(), "cli",
                                              ChildProcess::Input::None, output);
    }

    // The stand-in serving on the test's own channel; nullptr where there is none.
    std::unique_ptr<ChildProcess> StartStandin(const std::vector<std::string>& arguments) {
#ifdef LUMERIDAN_STANDIN_PATH
        auto standin = std::make_unique<ChildProcess>(Concat({LUMERIDAN_STANDIN_PATH}, arguments),
                                                      std::map<std::string, std::string>{
                                                          { "LUMERIDAN_FSUIPC_DIR",
                                                            channel }},
                                                      directory.Path(), "standin");
        EXPECT_TRUE(standin->WaitForErr("serving as", kStartLimit)) << standin->Err();
        return standin;
#else
        (void)arguments;
        return nullptr;
#endif
    }

    TempDirectory directory;
    std::string trackPath;
    std::string channel;
};

TEST_F(CliProcessTest, ShowsTheReplayedLinesAndEndsOnTheQuitNoticeWhenAsked) {
    const std::vector<std::string> expected = ReplayedLines();
    auto cli = StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", trackPath,
                                           "--period", "0", "--exit-on-quit"}));
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    EXPECT_EQ(Lines(cli->Out()), expected);
    EXPECT_EQ(
        cli->Err(),
        "Waiting for connection with FSX...\nConnected with FSX!\nLost connection with FSX!\n");
}

TEST_F(CliProcessTest, WordsEveryLineAndTheLogsLineInTheChosenLanguage) {
    const std::vector<std::string> english = ReplayedLines();
    const std::filesystem::path logs = directory.Path() / "flights";
    auto cli =
        StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", trackPath, "--period",
                                    "0", "--exit-on-quit", "--language", "fr", "--distance", "km",
                                    "--height", "ft", "--log", logs.string()}));
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    const std::vector<std::string> shown = Lines(cli->Out());
    ASSERT_EQ(shown.size(), english.size());
    for (const std::string& line : shown) {
        EXPECT_TRUE(line.starts_with("Plus haut sommet : [") ||
                    line.starts_with("Sommet le plus proche : [") ||
                    line.starts_with("Plus grand site : [") ||
                    line.starts_with("Site le plus proche : ["))
            << line;
        EXPECT_NE(line.find(" km] "), std::string::npos) << line;
    }
    // The log's other columns stay as they are in English: kinds by their names, heights in
    // metres; only the line is French.
    ASSERT_TRUE(std::filesystem::is_directory(logs));
    const std::filesystem::directory_entry log = *std::filesystem::directory_iterator(logs);
    std::ifstream file(log.path());
    std::vector<std::string> rows;
    for (std::string row; std::getline(file, row);) {
        if (row.ends_with('\r')) {
            row.pop_back();  // rows end as CSV's do
        }
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), shown.size() + 1);
    EXPECT_TRUE(
        rows[0].ends_with(",kind,name,region,value,landmark_latitude,landmark_longitude,line"));
    for (std::size_t at = 0; at < shown.size(); ++at) {
        // The kind follows five numbers, which hold no comma.
        std::string_view kind = rows[at + 1];
        for (int field = 0; field < 5; ++field) {
            kind.remove_prefix(kind.find(',') + 1);
        }
        kind = kind.substr(0, kind.find(','));
        EXPECT_TRUE(kind == "highest-mountain" || kind == "nearest-mountain" ||
                    kind == "greatest-other" || kind == "nearest-other")
            << rows[at + 1];
        EXPECT_TRUE(rows[at + 1].ends_with(shown[at]) ||
                    rows[at + 1].ends_with(",\"" + shown[at] + "\""))
            << rows[at + 1];
    }
}

TEST_F(CliProcessTest, VerboseTellsWhichLineScanTheLoaderUses) {
    auto cli = StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", trackPath,
                                           "--period", "0", "--exit-on-quit", "--verbose"}));
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    const std::vector<std::string> notices = Lines(cli->Err());
    ASSERT_FALSE(notices.empty());
    const std::string prefix = "lumeridan-cli: landmark lines scanned with ";
    ASSERT_EQ(notices.front().rfind(prefix, 0), 0U) << cli->Err();
    const std::string name = notices.front().substr(prefix.size());
    EXPECT_TRUE(name == "portable" || name == "SSE2" || name == "AVX2") << name;
}

TEST_F(CliProcessTest, KeepsRunningAfterTheQuitNoticeUntilStopped) {
    const std::string shortTrack = directory.WriteFile("short.csv", "51.4,-0.4,3000,140\n");
    auto cli = StartCli(
        Concat(kSettings, {"--link", "simconnect", "--replay-track", shortTrack, "--period", "0"}));
    ASSERT_TRUE(cli->WaitForErr("Lost connection with FSX!\n", kRunLimit)) << cli->Err();
    EXPECT_EQ(cli->WaitForExit(200ms), std::nullopt) << "ended without being stopped";
    cli->Signal(SIGTERM);
    EXPECT_EQ(cli->WaitForExit(kEndLimit), 0);
}

TEST_F(CliProcessTest, ShowsTheSameLinesThroughTheFsuipcStandin) {
    auto standin = StartStandin({"--track", trackPath, "--verbose"});
    if (!standin) {
        GTEST_SKIP() << "no FSUIPC stand-in on this platform";
    }
    const std::vector<std::string> expected = ReplayedLines();
    auto cli = StartCli(Concat(kSettings, {"--period", "0"}));
    // Polls never overlap, so the poll after the last sample means that sample has been handled.
    ASSERT_TRUE(standin->WaitForOut("poll 13 ", kRunLimit)) << cli->Err();
    cli->Signal(SIGTERM);
    ASSERT_EQ(cli->WaitForExit(kEndLimit), 0);
    EXPECT_EQ(Lines(cli->Out()), expected);
    EXPECT_EQ(cli->Err(), "Waiting for connection with FS...\nConnected with FS!\n");

    std::vector<std::string> shownByStandin;
    for (const std::string& line : Lines(standin->Out())) {
        if (line.rfind("show ", 0) == 0) {
            shownByStandin.push_back(line.substr(line.find("bytes: ") + 7));
        }
    }
    EXPECT_EQ(shownByStandin, expected) << "printed lines the simulator did not show";
}

TEST_F(CliProcessTest, ReplaysTheTrackTheVariableNamesUnlessTheOptionNamesAnother) {
    const std::vector<std::string> expected = ReplayedLines();
    const std::string other = directory.WriteFile("other.csv", "51.40,-0.38,0,140\n");
    auto fromVariable =
        StartCli(Concat(kSettings, {"--link", "simconnect", "--period", "0", "--exit-on-quit"}),
                 {{"LUMERIDAN_REPLAY_TRACK", trackPath}});
    ASSERT_EQ(fromVariable->WaitForExit(kRunLimit), 0) << fromVariable->Err();
    EXPECT_EQ(Lines(fromVariable->Out()), expected);

    auto fromOption = StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", other,
                                                  "--period", "0", "--exit-on-quit"}),
                               {{"LUMERIDAN_REPLAY_TRACK", trackPath}});
    ASSERT_EQ(fromOption->WaitForExit(kRunLimit), 0) << fromOption->Err();
    EXPECT_EQ(fromOption->Out(), "");  // the one sample is on the ground
}

// An output nobody reads ("| sleep 300") never holds up the end: the stop ends the program at
// once, and the lines not yet written are dropped.
TEST_F(CliProcessTest, AStopEndsTheProgramWhileItsOutputIsFull) {
    auto standin = StartStandin({"--track", trackPath, "--verbose"});
    if (!standin) {
        GTEST_SKIP() << "no FSUIPC stand-in on this platform";
    }
    auto cli = StartCli(Concat(kSettings, {"--period", "0"}), {}, ChildProcess::Output::FullPipe);
    // Every sample has been handled, so every line has been offered to the full pipe.
    ASSERT_TRUE(standin->WaitForOut("poll 13 ", kRunLimit)) << cli->Err();
    ASSERT_NE(standin->Out().find("show "), std::string::npos) << "no line to write";
    const pid_t pid = cli->Pid();
    cli->Signal(SIGTERM);
    EXPECT_EQ(cli->WaitForExit(kEndLimit), 0) << cli->Err();
    EXPECT_EQ(ClientBlocksOf(pid), std::vector<std::string>{});
}

// A reader that has gone (SIGPIPE's case) ends the program as a stop does, client closed.
TEST_F(CliProcessTest, EndsCleanlyWhenTheReaderOfItsOutputHasGone) {
    auto standin = StartStandin({"--track", trackPath});
    if (!standin) {
        GTEST_SKIP() << "no FSUIPC stand-in on this platform";
    }
    auto cli = StartCli(Concat(kSettings, {"--period", "0"}), {}, ChildProcess::Output::ClosedPipe);
    const pid_t pid = cli->Pid();
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    EXPECT_EQ(cli->Err(), "Waiting for connection with FS...\nConnected with FS!\n");
    EXPECT_EQ(ClientBlocksOf(pid), std::vector<std::string>{});
}

// An answer that cannot be written is a failed run, whatever the question.
TEST_F(CliProcessTest, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* option : {"--help", "--version"}) {
        auto cli = StartCli({option}, {}, ChildProcess::Output::FullDisk);
        ASSERT_EQ(cli->WaitForExit(kRunLimit), 1) << option;
        EXPECT_EQ(cli->Err(),
                  "lumeridan-cli: cannot write standard output: No space left on device\n");
    }
}

// A full disk loses lines, says so once and goes on serving the simulator, but the run has
// failed.
TEST_F(CliProcessTest, SaysOnceThatItsOutputCannotBeWrittenAndGoesOn) {
    const std::string longTrack = directory.WriteFile("long.csv", [this] {
        std::ifstream file(trackPath);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str() + text.str();
    }());
    auto cli = StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", longTrack,
                                           "--period", "0", "--exit-on-quit"}),
                        {}, ChildProcess::Output::FullDisk);
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 1) << cli->Err();
    const std::string notice =
        "lumeridan-cli: cannot write standard output: No space left on device; going on, but "
        "lines are being lost\n";
    EXPECT_EQ(cli->Err(), "Waiting for connection with FSX...\nConnected with FSX!\n" + notice +
                              "Lost connection with FSX!\n");
}

// The simulator's quit follows the answer to the last request at once; that answer still counts.
TEST_F(CliProcessTest, TheLastSampleOfATrackIsAnnouncedBeforeTheQuit) {
    const std::string oneSample = directory.WriteFile("one.csv", "51.4,-0.4,3000,140\n");
    auto cli = StartCli(Concat(kSettings, {"--link", "simconnect", "--replay-track", oneSample,
                                           "--period", "0", "--exit-on-quit"}));
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    EXPECT_EQ(Lines(cli->Out()).size(), 1u) << cli->Out();
}

TEST_F(CliProcessTest, TellsWhichDataFileIsMissingWhenNobodyCanBeAsked) {
    const TempDirectory empty;
    auto cli =
        StartCli({"--data-dir", empty.Path().string(), "--suppress-below", "0", "--link",
                  "simconnect", "--replay-track", trackPath, "--period", "0", "--exit-on-quit"});
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    EXPECT_EQ(cli->Out(), "");
    for (const char* file :
         {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv", "Lumeridan_Others.csv"}) {
        EXPECT_NE(cli->Err().find(std::string(file) +
                                  ": Cannot open data file! (No such file or directory) No "
                                  "terminal to ask for another"),
                  std::string::npos)
            << cli->Err();
    }
}

// A run whose data directory is empty, so the first sample asks for all three files in turn.
class CliQuestionTest : public CliProcessTest {
  protected:
    std::unique_ptr<ChildProcess> StartAsking() {
        const std::string shortTrack = directory.WriteFile("short.csv", "51.4,-0.4,3000,140\n");
        std::vector<std::string> command = {LUMERIDAN_CLI_PATH,
                                            "--data-dir",
                                            empty.Path().string(),
                                            "--range",
                                            "5",
                                            "--suppress-below",
                                            "0",
                                            "--link",
                                            "simconnect",
                                            "--replay-track",
                                            shortTrack,
                                            "--period",
                                            "0",
                                            "--exit-on-quit"};
        return std::make_unique<ChildProcess>(command, std::map<std::string, std::string>{},
                                              directory.Path(), "asking",
                                              ChildProcess::Input::Terminal);
    }

    static std::string Question(const std::string& file) {
        return file +
               ": Cannot open data file! (No such file or directory)\nPath of a file to open "
               "instead (empty to go on without it): ";
    }

    TempDirectory empty;
};

TEST_F(CliQuestionTest, OpensTheAnsweredPathAndGoesOnWithoutTheCancelledFiles) {
    auto cli = StartAsking();
    ASSERT_TRUE(cli->WaitForErr(Question("Lumeridan_Cities.csv"), kStartLimit)) << cli->Err();
    cli->Type(kDataDirectory + "/Lumeridan_Cities.csv\n");
    ASSERT_TRUE(cli->WaitForErr(Question("Lumeridan_Mountains.csv"), kStartLimit)) << cli->Err();
    cli->Type("/nonexistent/peaks.csv\n");
    ASSERT_TRUE(cli->WaitForErr(Question("/nonexistent/peaks.csv"), kStartLimit)) << cli->Err();
    cli->Type("\n");
    ASSERT_TRUE(cli->WaitForErr(Question("Lumeridan_Others.csv"), kStartLimit)) << cli->Err();
    cli->Type("\n");
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 0) << cli->Err();
    // Only the cities were loaded.
    const std::vector<std::string> shown = Lines(cli->Out());
    ASSERT_EQ(shown.size(), 1u) << cli->Out();
    EXPECT_EQ(shown[0].rfind("Largest City : ", 0), 0u) << shown[0];
}

TEST_F(CliQuestionTest, AStopSignalEndsAWaitingQuestion) {
    auto cli = StartAsking();
    ASSERT_TRUE(cli->WaitForErr(Question("Lumeridan_Cities.csv"), kStartLimit)) << cli->Err();
    cli->Signal(SIGTERM);
    EXPECT_EQ(cli->WaitForExit(kEndLimit), 0) << cli->Err();
}

struct RefusedRun {
    std::vector<std::string> arguments;
    const char* firstNotice;
};

class CliRefusedRunTest : public CliProcessTest,
                          public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(CliRefusedRunTest, ExitsWithStatusTwoAndStartsNothing) {
    auto cli = StartCli(GetParam().arguments);
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 2);
    EXPECT_EQ(cli->Out(), "");
    EXPECT_EQ(Lines(cli->Err()).at(0).rfind(GetParam().firstNotice, 0), 0u) << cli->Err();
    EXPECT_EQ(cli->Err().find("Waiting"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CliRefusedRunTest,
    ::testing::Values(
        RefusedRun{{"--range", "501"},
                   "lumeridan-cli: --range: Enter an integer between 0 and 500."},
        RefusedRun{{"--period", ""}, "lumeridan-cli: --period: Enter an integer."},
        RefusedRun{{"--kinds", "volcano"}, "lumeridan-cli: --kinds: unknown kind \"volcano\""},
        RefusedRun{{"--fast"}, "lumeridan-cli: --fast: unknown option"},
        RefusedRun{{"--data-dir", "/nonexistent"},
                   "lumeridan-cli: --data-dir: no such directory: /nonexistent"},
        RefusedRun{{"--speech-wav", "/nonexistent/out.wav"},
                   "lumeridan-cli: --speech-wav: /nonexistent/out.wav: No such file or directory"},
        RefusedRun{{"--speech-wav", "/"}, "lumeridan-cli: --speech-wav: /: Is a directory"},
        RefusedRun{{"--link", "simconnect", "--replay-track", "/nonexistent/track.csv"},
                   "lumeridan-cli: --replay-track: /nonexistent/track.csv"}));

struct EndpointCase {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    const char* noticeStart;
};

class CliFlightGearEndpointTest : public CliProcessTest,
                                  public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(CliFlightGearEndpointTest, RefusesAnUnreadableEndpoint) {
    auto cli =
        StartCli(Concat({"--link", "flightgear"}, GetParam().arguments), GetParam().environment);
    ASSERT_EQ(cli->WaitForExit(kRunLimit), 2);
    if (cli->Err().find("unknown link") != std::string::npos) {
        GTEST_SKIP() << "this build has no FlightGear link";
    }
    EXPECT_EQ(Lines(cli->Err()).at(0).rfind(GetParam().noticeStart, 0), 0u) << cli->Err();
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, CliFlightGearEndpointTest,
    ::testing::Values(
        EndpointCase{{"--flightgear", "localhost"}, {}, "lumeridan-cli: --flightgear: cannot read"},
        EndpointCase{{"--flightgear=:5400"}, {}, "lumeridan-cli: --flightgear: cannot read"},
        // The option wins over the variable; without the option an unreadable one is refused.
        EndpointCase{{},
                     {{"LUMERIDAN_FLIGHTGEAR", "localhost:0"}},
                     "lumeridan-cli: LUMERIDAN_FLIGHTGEAR: cannot read"}));

// Nothing listens on port 1, so the link keeps waiting until the stop.
TEST_F(CliProcessTest, WaitsForFlightGearAtTheGivenEndpointUntilStopped) {
    auto cli = StartCli(Concat(kSettings, {"--link", "flightgear", "--flightgear", "127.0.0.1:1"}));
    if (!cli->WaitForErr("Waiting for connection with FlightGear...", kStartLimit)) {
        ASSERT_NE(cli->Err().find("unknown"), std::string::npos) << cli->Err();
        GTEST_SKIP() << "this build has no FlightGear link";
    }
    cli->Signal(SIGTERM);
    EXPECT_EQ(cli->WaitForExit(kEndLimit), 0) << cli->Err();
}

struct StopCase {
    const char* name;
    std::vector<std::string> standin;  // empty: no module at all
    std::vector<std::string> cli;
    const char* reached;  // the status line to wait for before the signal
    int signalNumber;
};

class CliStopTest : public CliProcessTest, public ::testing::WithParamInterface<StopCase> {};

// However far it got, a stop signal ends the program cleanly and promptly.
TEST_P(CliStopTest, EndsCleanlyOnAStopSignal) {
    const StopCase& test = GetParam();
    std::unique_ptr<ChildProcess> standin;
    if (!test.standin.empty()) {
        standin = StartStandin(test.standin);
        if (!standin) {
            GTEST_SKIP() << "no FSUIPC stand-in on this platform";
        }
    }
    std::vector<std::string> arguments = Concat(kSettings, test.cli);
    for (std::string& argument : arguments) {
        if (argument == "TRACK") {
            argument = trackPath;
        }
    }
    auto cli = StartCli(arguments);
    ASSERT_TRUE(cli->WaitForErr(test.reached, kStartLimit)) << cli->Err();
    if (std::string(test.name) == "UnansweredExchange") {
        // The first poll follows the first 10 ms tick within one 100 ms pass of the worker.
        std::this_thread::sleep_for(300ms);
    }
    const pid_t pid = cli->Pid();
    cli->Signal(test.signalNumber);
    EXPECT_EQ(cli->WaitForExit(kEndLimit), 0) << cli->Err();
    EXPECT_EQ(ClientBlocksOf(pid), std::vector<std::string>{}) << "the client was not closed";
}

INSTANTIATE_TEST_SUITE_P(
    States, CliStopTest,
    ::testing::Values(
        StopCase{"WaitingForTheModule",
                 {},
                 {"--period", "0"},
                 "Waiting for connection with FS...",
                 SIGTERM},
        StopCase{"Connected", {"--class", "FS98MAIN"}, {}, "Connected with FS!", SIGINT},
        // A closed terminal ends the program as a stop does.
        StopCase{"TerminalClosed", {"--class", "FS98MAIN"}, {}, "Connected with FS!", SIGHUP},
        StopCase{"UnansweredExchange",
                 {"--misbehave", "no-answer", "--after", "1"},
                 {"--period", "0"},
                 "Connected with FS!",
                 SIGTERM},
        StopCase{"ConnectedToTheReplay",
                 {},
                 {"--link", "simconnect", "--replay-track", "TRACK"},
                 "Connected with FSX!",
                 SIGTERM}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace

}  // namespace lumeridan
