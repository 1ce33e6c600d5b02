#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/speech/WavReading.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

// Only a hang reaches it: the runs take seconds.
constexpr auto kRunLimit = 120s;

std::size_t LineCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count;
}

// The first samples of the climb out of the bundled flight.
std::string Climb(int samples = 12) {
    std::ifstream bundled(std::string(LUMERIDAN_DATA_DIR) + "/tracks/EGLL_LFPG.csv");
    std::ostringstream track;
    std::string line;
    for (int count = 0; count < samples && std::getline(bundled, line); ++count) {
        track << line << '\n';
    }
    return track.str();
}

// The console program replaying track as fast as it can poll it, narrating into wav.
std::vector<std::string> Narrating(const std::string& track, const std::string& wav) {
    return {LUMERIDAN_CLI_PATH,
            "--data-dir",
            LUMERIDAN_DATA_DIR,
            "--range",
            "20",
            "--suppress-below",
            "500",
            "--period",
            "0",
            "--exit-on-quit",
            "--no-sim-text",
            "--link",
            "simconnect",
            "--replay-track",
            track,
            "--speech-wav",
            wav};
}

}  // namespace

// The climb out of the bundled flight, replayed as fast as the program can poll it, narrated into
// a file: every line printed is in the recording, each as long as a voice takes to say it.
TEST(ReplayedNarrationTest, TheWholeRunIsSpokenIntoTheWavFile) {
    TempDirectory directory;
    const std::string trackPath = directory.WriteFile("track.csv", Climb());
    const auto wav = directory.Path() / "narration.wav";
    ChildProcess cli(Narrating(trackPath, wav.string()), {}, directory.Path(), "cli");
    ASSERT_EQ(cli.WaitForExit(kRunLimit), 0) << cli.Err();
    if (cli.Err().find("Speech unavailable") != std::string::npos) {
        GTEST_SKIP() << "no speech engine to record with on this machine";
    }
    const std::size_t lines = LineCount(cli.Out());
    ASSERT_GT(lines, 4u);
    const std::optional<WavFacts> facts = ReadWav(wav);
    ASSERT_TRUE(facts);
    EXPECT_GT(facts->Seconds(), lines * 2.0) << lines << " lines";
    EXPECT_LT(facts->Seconds(), lines * 12.0) << lines << " lines";
}

// A recording that cannot be written is told once, with the file and the reason, and the run
// fails; the flight itself goes on to its end.
TEST(ReplayedNarrationTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    TempDirectory directory;
    const std::string trackPath = directory.WriteFile("track.csv", Climb(3));
    ChildProcess cli(Narrating(trackPath, "/dev/full"), {}, directory.Path(), "cli");
    const std::optional<int> status = cli.WaitForExit(kRunLimit);
    const std::string notes = cli.Err();
    if (notes.find("Speech unavailable") != std::string::npos) {
        GTEST_SKIP() << "no speech engine to record with on this machine";
    }
    ASSERT_TRUE(status) << notes;
    EXPECT_EQ(*status, 1) << notes;
    const std::string told = "lumeridan-cli: cannot write /dev/full: No space left on device\n";
    EXPECT_NE(notes.find(told), std::string::npos) << notes;
    EXPECT_EQ(notes.find(told), notes.rfind(told)) << notes;
    EXPECT_NE(notes.find("Lost connection"), std::string::npos) << notes;
}

}  // namespace lumeridan
