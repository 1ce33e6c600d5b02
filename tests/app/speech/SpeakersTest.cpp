#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/speech/SpeechOutput.h"
#include "tests/app/speech/FakeSpeechDaemon.h"
#include "tests/support/Eventually.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

Announcement Line() {
    Announcement announcement;
    announcement.kind = PoiKind::NearestCity;
    announcement.clock = 12;
    announcement.distanceNm = 3;
    announcement.displaySec = 30;
    announcement.landmark.name = "Ely";
    return announcement;
}

// Ends the voice (output first, then the service, as the programs do) on another thread and
// tells whether that took no longer than a stop may.
bool EndsPromptly(std::optional<SpeechOutput>& speech, std::unique_ptr<SpeechService>& voice) {
    auto ended = std::async(std::launch::async, [&] {
        speech.reset();
        voice.reset();
    });
    const bool prompt = ended.wait_for(1s) == std::future_status::ready;
    if (!prompt) {
        ended.wait();  // the test fails rather than leave the thread behind
    }
    return prompt;
}

class SpeakersTest : public ::testing::Test {
  protected:
    void Start() {
        voice = MakeSpeakers();
        speech.emplace(*voice, [this](const std::string& note) {
            std::lock_guard lock(mutex);
            notes.push_back(note);
        });
        speech->Start();
        speech->Announce(Line());
    }

    std::vector<std::string> Notes() {
        std::lock_guard lock(mutex);
        return notes;
    }

    std::unique_ptr<SpeechService> voice;
    std::optional<SpeechOutput> speech;
    std::mutex mutex;
    std::vector<std::string> notes;
};

}  // namespace

TEST_F(SpeakersTest, ADaemonThatNeverAnswersIsUnavailableAfterABoundedWait) {
    FakeDaemon daemon(FakeDaemon::Manner::Silent);
    Start();
    ASSERT_TRUE(Eventually([this] { return !Notes().empty(); }));
    EXPECT_EQ(Notes(), std::vector<std::string>{"Speech unavailable"});
    EXPECT_TRUE(EndsPromptly(speech, voice));
}

TEST_F(SpeakersTest, AStopDoesNotWaitForADaemonThatNeverAnswers) {
    FakeDaemon daemon(FakeDaemon::Manner::Silent);
    Start();
    std::this_thread::sleep_for(100ms);  // the library is waiting for the daemon's first answer
    EXPECT_TRUE(EndsPromptly(speech, voice));
    EXPECT_EQ(Notes(), std::vector<std::string>{});
}

TEST_F(SpeakersTest, AStopCutsShortALineTheDaemonNeverSaysIsDone) {
    FakeDaemon daemon(FakeDaemon::Manner::NeverDone);
    Start();
    ASSERT_TRUE(Eventually([&daemon] { return daemon.Spoken(); }));
    EXPECT_TRUE(EndsPromptly(speech, voice));
    EXPECT_EQ(Notes(), std::vector<std::string>{});
}

}  // namespace lumeridan
