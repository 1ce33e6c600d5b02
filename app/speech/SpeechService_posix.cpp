#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/speech/SpeechService.h"

namespace {

// speech-dispatcher says when a message has been spoken through callbacks that carry no context,
// so the one connection a process has answers to this one waiting place.
struct SpokenNotice {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t lastFinished = 0;
};

SpokenNotice& Notice() {
    static SpokenNotice notice;
    return notice;
}

void OnFinished(std::size_t messageId, std::size_t, SPDNotificationType) {
    SpokenNotice& notice = Notice();
    {
        std::lock_guard lock(notice.mutex);
        notice.lastFinished = messageId;
    }
    notice.changed.notify_all();
}

// A line longer than this has surely been cut off by a daemon that went away.
constexpr auto kLongestLine = std::chrono::seconds(60);

class SpeechDispatcher final : public SpeechService {
  public:
    ~SpeechDispatcher() override {
        if (connection_ != nullptr) {
            spd_close(connection_);
        }
    }

    bool Open() override {
        char* error = nullptr;
        connection_ =
            spd_open2("lumeridan", "announcements", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        std::free(error);
        if (connection_ == nullptr) {
            return false;
        }
        connection_->callback_end = OnFinished;
        connection_->callback_cancel = OnFinished;
        spd_set_notification_on(connection_, SPD_END);
        spd_set_notification_on(connection_, SPD_CANCEL);
        return true;
    }

    void Speak(const std::string& text) override {
        const int id = spd_say(connection_, SPD_MESSAGE, text.c_str());
        if (id < 0) {
            return;
        }
        SpokenNotice& notice = Notice();
        std::unique_lock lock(notice.mutex);
        notice.changed.wait_for(lock, kLongestLine, [&notice, id] {
            return notice.lastFinished >= static_cast<std::size_t>(id);
        });
    }

  private:
    SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechService> MakeSpeakers() {
    return std::make_unique<SpeechDispatcher>();
}
