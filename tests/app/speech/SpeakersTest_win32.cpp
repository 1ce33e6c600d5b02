#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "app/speech/SpeechService.h"
#include "tests/app/speech/WavReading.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

// Minutes of speech: far longer than a stop may wait.
std::string LongLine() {
    std::string line;
    for (int i = 0; i < 300; ++i) {
        line += "Highest mountain, 2 o'clock, 80 nautical miles: Mont Blanc. 4,808 metres. ";
    }
    return line;
}

// Speaks the long line on another thread and interrupts it once it is under way: Speak returns
// within a second. Skipped where the voice says nothing at all (Wine's SAPI may have no engine).
void ExpectAnInterruptToCutItShort(SpeechService& voice) {
    auto spoken = std::async(std::launch::async, [&voice] { voice.Speak(LongLine()); });
    if (spoken.wait_for(300ms) == std::future_status::ready) {
        GTEST_SKIP() << "the voice said the line at once: no engine to speak with here";
    }
    voice.Interrupt();
    const bool prompt = spoken.wait_for(1s) == std::future_status::ready;
    EXPECT_TRUE(prompt) << "still speaking a second after the interrupt";
    spoken.wait();
}

}  // namespace

TEST(SapiVoiceTest, AnInterruptBeforeOpeningLeavesTheVoiceClosed) {
    const std::unique_ptr<SpeechService> voice = MakeSpeakers();
    voice->Interrupt();
    EXPECT_FALSE(voice->Open());
}

TEST(SapiVoiceTest, AnInterruptCutsShortTheLineBeingSpoken) {
    const std::unique_ptr<SpeechService> voice = MakeSpeakers();
    if (!voice->Open()) {
        GTEST_SKIP() << "no speech service on this machine";
    }
    ExpectAnInterruptToCutItShort(*voice);
}

// A recording cut short is still a whole file, its header matching what it holds.
TEST(SapiVoiceTest, AnInterruptCutsShortALineBeingRecorded) {
    TempDirectory directory;
    const auto path = directory.Path() / "narration.wav";
    {
        const std::unique_ptr<SpeechService> recorder = MakeWavRecorder(path.string());
        if (!recorder->Open()) {
            GTEST_SKIP() << "no speech engine to record with on this machine";
        }
        ExpectAnInterruptToCutItShort(*recorder);
    }
    if (!IsSkipped()) {
        EXPECT_TRUE(ReadWav(path).has_value());
    }
}

}  // namespace lumeridan
