#include "app/speech/SpeechOutput.h"

#include "core/Announcer.h"

namespace lumeridan {

SpeechOutput::SpeechOutput(SpeechService& service, Tell tellPilot, Clock clock)
    : service_(service), tellPilot_(std::move(tellPilot)), clock_(std::move(clock)) {}

SpeechOutput::~SpeechOutput() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        ending_ = true;
        interrupted_ = true;
    }
    // The line being spoken is cut short: the voice may be one that never says it is done.
    service_.Interrupt();
    Finish();
}

void SpeechOutput::Finish() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    arrived_.notify_all();
    if (speaker_.joinable()) {
        speaker_.join();
    } else {
        SpeakQueued();
    }
}

void SpeechOutput::Announce(const Announcement& announcement) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({SpokenForm(announcement), announcement.wording.language, clock_(),
                          std::chrono::seconds(announcement.displaySec)});
    }
    arrived_.notify_all();
}

void SpeechOutput::Start() {
    speaker_ = std::thread([this] { Serve(); });
}

void SpeechOutput::Serve() {
    std::unique_lock lock(mutex_);
    while (!ending_ || !queue_.empty()) {
        arrived_.wait(lock, [this] { return ending_ || !queue_.empty(); });
        lock.unlock();
        SpeakQueued();
        lock.lock();
    }
}

void SpeechOutput::SpeakQueued() {
    Line line;
    while (TakeNext(line)) {
        if (Ready()) {
            UseLanguageOf(line);
            service_.Speak(line.words);
        }
    }
}

// The service is opened with the first line, so that a pilot who never turns speech on is never
// told it is missing.
bool SpeechOutput::Ready() {
    if (voice_ == Voice::Unknown) {
        voice_ = service_.Open() ? Voice::Ready : Voice::Missing;
        if (voice_ == Voice::Missing && tellPilot_ && !Interrupted()) {
            tellPilot_("Speech unavailable");
        }
    }
    return voice_ == Voice::Ready;
}

void SpeechOutput::UseLanguageOf(const Line& line) {
    if (line.language == language_) {
        return;
    }
    language_ = line.language;
    const std::uint32_t bit = std::uint32_t{1} << static_cast<unsigned>(language_);
    if (!service_.UseLanguage(language_) && (toldMissing_ & bit) == 0) {
        toldMissing_ |= bit;
        if (tellPilot_) {
            tellPilot_(std::string("No voice for ") + CodeOf(kLanguageCodes, language_).name +
                       ": the default voice reads the lines");
        }
    }
}

bool SpeechOutput::Interrupted() {
    std::lock_guard lock(mutex_);
    return interrupted_;
}

bool SpeechOutput::TakeNext(Line& line) {
    std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
        const bool late = Late(queue_.front());
        line = std::move(queue_.front());
        queue_.pop_front();
        if (!late) {
            return true;
        }
    }
    return false;
}

bool SpeechOutput::Late(const Line& line) const {
    if (line.shownFor.count() <= 0) {
        return queue_.size() > 1;
    }
    return clock_() > line.arrived + line.shownFor;
}

}  // namespace lumeridan
