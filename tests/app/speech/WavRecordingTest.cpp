#include <gtest/gtest.h>

#include "app/speech/SpeechService.h"
#include "app/speech/WavFile.h"
#include "tests/app/speech/WavReading.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

TEST(WavFileTest, TheHeaderDescribesEverySampleWrittenOnceTheFileIsClosed) {
    TempDirectory directory;
    const auto path = directory.Path() / "out.wav";
    {
        WavFile file(path.string(), 16000);
        ASSERT_TRUE(file.IsOpen());
        const std::int16_t samples[] = {1, -1, 32767, -32768};
        file.Append(samples, 4);
        file.AppendSilence(16000);
    }
    const std::optional<WavFacts> facts = ReadWav(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->sampleRate, 16000u);
    EXPECT_EQ(facts->channels, 1);
    EXPECT_EQ(facts->bitsPerSample, 16);
    EXPECT_EQ(facts->dataBytes, 2u * 16004u);
}

TEST(WavFileTest, AFileThatCannotBeMadeSaysSo) {
    TempDirectory directory;
    WavFile file((directory.Path() / "no such folder" / "out.wav").string(), 16000);
    EXPECT_FALSE(file.IsOpen());
}

// The real engine: each line lasts as long as a voice takes to say it, not nothing and not
// minutes. A spoken line of a dozen words takes a few seconds at any ordinary rate.
TEST(WavRecorderTest, RecordsEachLineSpokenOneAfterTheOther) {
    TempDirectory directory;
    const auto path = directory.Path() / "narration.wav";
    {
        const std::unique_ptr<SpeechService> recorder = MakeWavRecorder(path.string());
        if (!recorder->Open()) {
            GTEST_SKIP() << "no speech engine to record with on this machine";
        }
        recorder->Speak(
            "Largest city, 9 o'clock, 37 nautical miles: Southend-on-Sea. 295,310 people.");
        recorder->Speak(
            "Highest mountain, 2 o'clock, 80 nautical miles: Mont Blanc. 4,808 metres.");
    }
    const std::optional<WavFacts> facts = ReadWav(path);
    ASSERT_TRUE(facts);
    EXPECT_GT(facts->Seconds(), 2 * 2.0);
    EXPECT_LT(facts->Seconds(), 2 * 12.0);
}

TEST(WavRecorderTest, AFileThatCannotBeWrittenLeavesTheVoiceUnavailable) {
    TempDirectory directory;
    const std::unique_ptr<SpeechService> recorder =
        MakeWavRecorder((directory.Path() / "missing" / "out.wav").string());
    EXPECT_FALSE(recorder->Open());
}

}  // namespace lumeridan
