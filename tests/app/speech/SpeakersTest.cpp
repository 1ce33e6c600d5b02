#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/speech/SpeechOutput.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDirectory.h"

using namespace std::chrono_literals;

namespace {

// A speech daemon on a unix socket that takes every connection and either never says a word, or
// answers every command but never tells that a message has been spoken.
class FakeDaemon {
  public:
    enum class Manner { Silent, NeverDone };

    explicit FakeDaemon(Manner manner) : manner_(manner) {
        const std::string path = (directory_.Path() / "speechd.sock").string();
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);
        server_ = std::thread([this] { Serve(); });
    }

    // Ends only the daemon's side of its connections: a client left waiting in its library stays
    // waiting until the process ends, as it would with a daemon that hangs for good.
    ~FakeDaemon() {
        shutdown(listener_, SHUT_RDWR);
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int connection : connections_) {
                shutdown(connection, SHUT_RD);
            }
        }
        server_.join();
        close(listener_);
        unsetenv("SPEECHD_ADDRESS");
    }

    // Whether a message to speak has been received whole.
    bool Spoken() const { return spoken_; }

  private:
    void Serve() {
        std::vector<std::thread> readers;
        while (true) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                break;
            }
            std::lock_guard lock(mutex_);
            connections_.push_back(connection);
            if (stopping_) {
                shutdown(connection, SHUT_RD);
            }
            readers.emplace_back([this, connection] { Answer(connection); });
        }
        for (std::thread& reader : readers) {
            reader.join();
        }
    }

    void Answer(int connection) {
        std::string received;
        bool text = false;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(connection, buffer, sizeof(buffer))) > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            std::size_t end = 0;
            while ((end = received.find("\r\n")) != std::string::npos) {
                const std::string line = received.substr(0, end);
                received.erase(0, end + 2);
                if (manner_ == Manner::Silent) {
                    continue;
                }
                std::string reply = "200 OK\r\n";
                if (text && line == ".") {
                    text = false;
                    spoken_ = true;
                    reply = "225-1\r\n225 OK MESSAGE QUEUED\r\n";
                } else if (text) {
                    continue;
                } else if (line == "speak" || line == "SPEAK") {
                    text = true;
                    reply = "230 OK RECEIVING DATA\r\n";
                }
                EXPECT_EQ(write(connection, reply.data(), reply.size()),
                          static_cast<ssize_t>(reply.size()));
            }
        }
    }

    Manner manner_;
    TempDirectory directory_;
    int listener_ = -1;
    std::mutex mutex_;
    std::vector<int> connections_;  // never closed: see the destructor
    bool stopping_ = false;
    std::atomic<bool> spoken_{false};
    std::thread server_;
};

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
