#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/outputs/AnnouncementOutput.h"
#include "app/speech/SpeechService.h"

namespace lumeridan {

// Speaks every line in its spoken form, one after the other. A line waits its turn in a queue,
// but only as long as it would have stayed on the simulator's screen: one whose display time has
// passed before the voice was free is dropped, so the pilot never hears about a place already
// behind. A display time of 0 keeps a line until the next one arrives. When the machine has no
// voice, tellPilot hears "Speech unavailable" once and the lines are let go. Each line is spoken
// by a voice of its own language; where the machine has none, tellPilot hears so once for that
// language and the default voice reads it.
class SpeechOutput final : public AnnouncementOutput {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Tell = std::function<void(const std::string& note)>;

    SpeechOutput(
        SpeechService& service, Tell tellPilot,
        Clock clock = [] { return std::chrono::steady_clock::now(); });
    // Speaks no further line and cuts the one being spoken short; returns soon whatever the
    // service does.
    ~SpeechOutput() override;
    SpeechOutput(const SpeechOutput&) = delete;
    SpeechOutput& operator=(const SpeechOutput&) = delete;

    // Any thread; returns at once.
    void Announce(const Announcement& announcement) override;
    // Speaks the queued lines on a thread of its own from now on.
    void Start();
    // Speaks the queued lines on the calling thread until none is left (the thread's work, and
    // the way tests drive it).
    void SpeakQueued();
    // Speaks the lines still queued and not yet late, then stops: the end of a recording, which
    // should hold every line of the run.
    void Finish();

  private:
    struct Line {
        std::string words;
        Language language;
        std::chrono::steady_clock::time_point arrived;
        std::chrono::seconds shownFor;
    };

    // The next line still worth speaking, dropping the late ones; false when none is left.
    bool TakeNext(Line& line);
    bool Late(const Line& line) const;
    bool Ready();
    void UseLanguageOf(const Line& line);
    bool Interrupted();
    void Serve();

    SpeechService& service_;
    Tell tellPilot_;
    Clock clock_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Line> queue_;
    bool ending_ = false;
    bool interrupted_ = false;  // ending without finishing: a missing voice is no news
    enum class Voice { Unknown, Ready, Missing } voice_ = Voice::Unknown;
    Language language_ = Language::English;  // the language the service was last set to
    std::uint32_t toldMissing_ = 0;          // bit per language: told it has no voice here
    std::thread speaker_;
};

}  // namespace lumeridan
