#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/speech/WavReading.h"
#include "tests/support/TempDirectory.h"

namespace {

// Runs command through the shell; its standard output, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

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

}  // namespace

// The climb out of the bundled flight, replayed as fast as the program can poll it, narrated into
// a file: every line printed is in the recording, each as long as a voice takes to say it.
TEST(ReplayedNarrationTest, TheWholeRunIsSpokenIntoTheWavFile) {
    TempDirectory directory;
    const std::string trackPath = directory.WriteFile("track.csv", Climb());
    const auto wav = directory.Path() / "narration.wav";
    const auto err = directory.Path() / "err.txt";
    const std::optional<std::string> shown =
        Output(std::string(LUMERIDAN_CLI_PATH) + " --data-dir '" + LUMERIDAN_DATA_DIR +
               "' --range 20 --suppress-below 500 --period 0 --exit-on-quit --no-sim-text"
               " --link simconnect --replay-track '" +
               trackPath + "' --speech-wav '" + wav.string() + "' 2>'" + err.string() + "'");
    ASSERT_TRUE(shown);
    std::ifstream errors(err);
    const std::string notes((std::istreambuf_iterator<char>(errors)), {});
    if (notes.find("Speech unavailable") != std::string::npos) {
        GTEST_SKIP() << "no speech engine to record with on this machine";
    }
    const std::size_t lines = LineCount(*shown);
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
    const auto err = directory.Path() / "err.txt";
    const std::string command =
        std::string(LUMERIDAN_CLI_PATH) + " --data-dir '" + LUMERIDAN_DATA_DIR +
        "' --range 20 --suppress-below 500 --period 0 --exit-on-quit"
        " --no-sim-text --link simconnect --replay-track '" +
        trackPath + "' --speech-wav /dev/full >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream errors(err);
    const std::string notes((std::istreambuf_iterator<char>(errors)), {});
    if (notes.find("Speech unavailable") != std::string::npos) {
        GTEST_SKIP() << "no speech engine to record with on this machine";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << notes;
    const std::string told = "lumeridan-cli: cannot write /dev/full: No space left on device\n";
    EXPECT_NE(notes.find(told), std::string::npos) << notes;
    EXPECT_EQ(notes.find(told), notes.rfind(told)) << notes;
    EXPECT_NE(notes.find("Lost connection"), std::string::npos) << notes;
}
