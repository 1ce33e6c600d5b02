#include <libspeechd.h>

#include <strings.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/speech/SpeechService.h"

namespace lumeridan {

namespace {

// How long a call into the library may take before the daemon is taken for one that will never
// answer: the library itself waits for its answers without end.
constexpr auto kAnswerWait = std::chrono::seconds(2);
// A line longer than this has surely been cut off by a daemon that went away.
constexpr auto kLongestLine = std::chrono::seconds(60);
// What the daemon speaks in when the pilot's language has no voice.
constexpr const char* kDefaultLanguage = "en";
// How long the end waits for an idle library to close the connection.
constexpr auto kCloseWait = std::chrono::milliseconds(500);

// What the library's thread shares with the callers that wait for it. The library's calls run on
// a thread of their own, because a daemon that accepts the connection and never answers keeps
// them for ever; a caller waits a bounded time and a stop ends the wait at once. A thread stuck in
// the library is left behind when the service goes, and keeps this alive by itself.
struct Channel {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    std::uint64_t posted = 0;
    std::uint64_t done = 0;
    bool running = false;  // a job is in the library now
    bool interrupted = false;
    bool ended = false;  // the thread is to end once the jobs are done
    SPDConnection* connection = nullptr;
    std::size_t lastFinished = 0;  // the last message the daemon said it has spoken
};

// The daemon's notices come through callbacks without context; the one connection a process
// opens at a time answers to this channel. Never destroyed, as a thread left in the library may
// still call back while the process ends.
std::mutex& CurrentMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::weak_ptr<Channel>& Current() {
    static auto* current = new std::weak_ptr<Channel>;
    return *current;
}

void OnFinished(std::size_t messageId, std::size_t, SPDNotificationType) {
    std::shared_ptr<Channel> channel;
    {
        std::lock_guard lock(CurrentMutex());
        channel = Current().lock();
    }
    if (!channel) {
        return;
    }
    {
        std::lock_guard lock(channel->mutex);
        channel->lastFinished = messageId;
    }
    channel->changed.notify_all();
}

// Whether the daemon's output module has a voice of language (a code such as "de"); a module
// that lists no voices is taken at its word.
bool HasVoiceOf(SPDConnection* connection, const std::string& language) {
    SPDVoice** voices = spd_list_synthesis_voices(connection);
    if (voices == nullptr) {
        return true;
    }
    bool found = false;
    for (SPDVoice** voice = voices; *voice != nullptr && !found; ++voice) {
        const char* own = (*voice)->language;
        found = own != nullptr && strncasecmp(own, language.c_str(), language.size()) == 0 &&
                (own[language.size()] == '\0' || own[language.size()] == '-' ||
                 own[language.size()] == '_');
    }
    free_spd_voices(voices);
    return found;
}

void Serve(const std::shared_ptr<Channel>& channel) {
    std::unique_lock lock(channel->mutex);
    while (true) {
        channel->changed.wait(lock, [&] { return channel->ended || !channel->jobs.empty(); });
        if (channel->jobs.empty()) {
            return;
        }
        const std::function<void()> job = std::move(channel->jobs.front());
        channel->jobs.pop_front();
        channel->running = true;
        lock.unlock();
        job();
        lock.lock();
        channel->running = false;
        ++channel->done;
        channel->changed.notify_all();
    }
}

class SpeechDispatcher final : public SpeechService {
  public:
    SpeechDispatcher() : channel_(std::make_shared<Channel>()) {
        library_ = std::thread([channel = channel_] { Serve(channel); });
    }

    ~SpeechDispatcher() override {
        std::unique_lock lock(channel_->mutex);
        if (channel_->done == channel_->posted) {
            if (channel_->connection != nullptr) {
                channel_->jobs.push_back([channel = channel_] {
                    spd_close(channel->connection);
                    channel->connection = nullptr;
                });
            }
            channel_->ended = true;
            channel_->changed.notify_all();
            if (channel_->changed.wait_for(lock, kCloseWait, [this] {
                    return channel_->jobs.empty() && !channel_->running;
                })) {
                lock.unlock();
                library_.join();
                return;
            }
        }
        // The library holds the thread, maybe for ever: the process may end without it.
        channel_->ended = true;
        channel_->changed.notify_all();
        lock.unlock();
        library_.detach();
    }

    bool Open() override {
        {
            std::lock_guard lock(CurrentMutex());
            Current() = channel_;
        }
        std::unique_lock lock(channel_->mutex);
        if (!Call(lock, [channel = channel_] {
                char* error = nullptr;
                SPDConnection* connection = spd_open2("lumeridan", "announcements", nullptr,
                                                      SPD_MODE_THREADED, nullptr, 1, &error);
                std::free(error);
                if (connection != nullptr) {
                    connection->callback_end = OnFinished;
                    connection->callback_cancel = OnFinished;
                    spd_set_notification_on(connection, SPD_END);
                    spd_set_notification_on(connection, SPD_CANCEL);
                }
                std::lock_guard done(channel->mutex);
                channel->connection = connection;
            })) {
            return false;
        }
        return channel_->connection != nullptr;
    }

    void Speak(const std::string& text) override {
        auto id = std::make_shared<int>(-1);
        std::unique_lock lock(channel_->mutex);
        if (channel_->connection == nullptr ||
            !Call(lock,
                  [channel = channel_, id, text] {
                      const int said = spd_say(channel->connection, SPD_MESSAGE, text.c_str());
                      std::lock_guard done(channel->mutex);
                      *id = said;
                  }) ||
            *id < 0) {
            return;
        }
        channel_->changed.wait_for(lock, kLongestLine, [this, &id] {
            return channel_->interrupted || channel_->lastFinished >= static_cast<std::size_t>(*id);
        });
    }

    bool UseLanguage(Language language) override {
        auto found = std::make_shared<bool>(false);
        std::unique_lock lock(channel_->mutex);
        if (channel_->connection == nullptr ||
            !Call(lock, [channel = channel_, found,
                         code = std::string(CodeOf(kLanguageCodes, language).code)] {
                const bool known = HasVoiceOf(channel->connection, code);
                spd_set_language(channel->connection, known ? code.c_str() : kDefaultLanguage);
                std::lock_guard done(channel->mutex);
                *found = known;
            })) {
            return false;
        }
        return *found;
    }

    void Interrupt() override {
        {
            std::lock_guard lock(channel_->mutex);
            channel_->interrupted = true;
        }
        channel_->changed.notify_all();
    }

  private:
    // Runs job on the library's thread; true once it has returned, false when the daemon kept it
    // beyond the bounded wait or a stop came first.
    bool Call(std::unique_lock<std::mutex>& lock, std::function<void()> job) {
        if (channel_->interrupted || channel_->done != channel_->posted) {
            return false;  // a call before this one is still stuck
        }
        channel_->jobs.push_back(std::move(job));
        const std::uint64_t ticket = ++channel_->posted;
        channel_->changed.notify_all();
        return channel_->changed.wait_for(lock, kAnswerWait, [this, ticket] {
            return channel_->interrupted || channel_->done >= ticket;
        }) && channel_->done >= ticket;
    }

    std::shared_ptr<Channel> channel_;
    std::thread library_;
};

}  // namespace

std::unique_ptr<SpeechService> MakeSpeakers() {
    return std::make_unique<SpeechDispatcher>();
}

}  // namespace lumeridan
