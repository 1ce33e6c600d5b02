#include <gtest/gtest.h>

#include <cstdio>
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

}  // namespace

// The climb out of the bundled flight, replayed as fast as the program can poll it, narrated into
// a file: every line printed is in the recording, each as long as a voice takes to say it.
TEST(ReplayedNarrationTest, TheWholeRunIsSpokenIntoTheWavFile) {
    TempDirectory directory;
    std::ifstream bundled(std::string(LUMERIDAN_DATA_DIR) + "/tracks/EGLL_LFPG.csv");
    std::ostringstream track;
    std::string line;
    for (int count = 0; count < 12 && std::getline(bundled, line); ++count) {
        track << line << '\n';
    }
    const std::string trackPath = directory.WriteFile("track.csv", track.str());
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
