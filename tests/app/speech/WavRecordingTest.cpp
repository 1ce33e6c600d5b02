#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/speech/SpeechService.h"
#include "app/speech/WavFile.h"
#include "core/Announcer.h"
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

// The samples of a 16-bit mono file louder than a whisper: speech, not the pauses between lines.
std::size_t AudibleSamples(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::size_t audible = 0;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        const auto sample =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
        audible += (sample > 1000 || sample < -1000) ? 1 : 0;
    }
    return audible;
}

// A German and a French line, each in a voice of its language.
TEST(WavRecorderTest, SpeaksALineInTheVoiceOfItsLanguage) {
    for (const Language language : {Language::German, Language::French}) {
        SCOPED_TRACE(CodeOf(kLanguageCodes, language).code);
        TempDirectory directory;
        const auto path = directory.Path() / "narration.wav";
        Announcement line;
        line.kind = PoiKind::HighestMountain;
        line.clock = 2;
        line.exactDistanceNm = 43.5;
        line.landmark.name = "Mont Blanc";
        line.landmark.region = "France";
        line.landmark.value = 4808;
        line.wording = {language, DistanceUnit::Kilometres, HeightUnit::Metres};
        {
            const std::unique_ptr<SpeechService> recorder = MakeWavRecorder(path.string());
            if (!recorder->Open()) {
                GTEST_SKIP() << "no speech engine to record with on this machine";
            }
            EXPECT_TRUE(recorder->UseLanguage(language));
            recorder->Speak(SpokenForm(line));
        }
        const std::optional<WavFacts> facts = ReadWav(path);
        ASSERT_TRUE(facts);
        EXPECT_GT(facts->Seconds(), 2.0);
        EXPECT_LT(facts->Seconds(), 12.0);
        // A quarter of a second of it at least is voice.
        EXPECT_GT(AudibleSamples(path), facts->sampleRate / 4);
    }
}

TEST(WavRecorderTest, AFileThatCannotBeWrittenLeavesTheVoiceUnavailable) {
    TempDirectory directory;
    const std::unique_ptr<SpeechService> recorder =
        MakeWavRecorder((directory.Path() / "missing" / "out.wav").string());
    EXPECT_FALSE(recorder->Open());
}

}  // namespace lumeridan
