#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace lumeridan {

// A speech daemon on a unix socket that takes every connection and either never says a word, or
// answers every command but never tells that a message has been spoken. While it lives,
// SPEECHD_ADDRESS points this process's speech library at it.
class FakeDaemon {
  public:
    enum class Manner { Silent, NeverDone };

    explicit FakeDaemon(Manner manner);
    // Ends only the daemon's side of its connections: a client left waiting in its library stays
    // waiting until the process ends, as it would with a daemon that hangs for good.
    ~FakeDaemon();
    FakeDaemon(const FakeDaemon&) = delete;
    FakeDaemon& operator=(const FakeDaemon&) = delete;

    // The value of SPEECHD_ADDRESS that leads a client here.
    const std::string& Address() const { return address_; }
    // Whether a message to speak has been received whole.
    bool Spoken() const { return spoken_; }

  private:
    void Serve();
    void Answer(int connection);

    Manner manner_;
    TempDirectory directory_;
    std::string address_;
    int listener_ = -1;
    std::mutex mutex_;
    std::vector<int> connections_;  // never closed: see the destructor
    bool stopping_ = false;
    std::atomic<bool> spoken_{false};
    std::thread server_;
};

}  // namespace lumeridan
