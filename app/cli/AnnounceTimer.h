#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lumeridan {

// A repeating timer on a thread of its own: calls onExpiry every interval until destroyed. Like a
// window timer, it never fires faster than kMinimumInterval, so a period of 0 ticks as fast as the
// worker can take the ticks instead of spinning.
class AnnounceTimer {
  public:
    static constexpr std::chrono::milliseconds kMinimumInterval{10};

    AnnounceTimer(std::chrono::milliseconds interval, std::function<void()> onExpiry);
    // Stops the timer; no expiry runs after it returns.
    ~AnnounceTimer();
    AnnounceTimer(const AnnounceTimer&) = delete;
    AnnounceTimer& operator=(const AnnounceTimer&) = delete;

  private:
    void Run();

    std::chrono::milliseconds interval_;
    std::function<void()> onExpiry_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace lumeridan
