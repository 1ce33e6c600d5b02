#include "app/cli/AnnounceTimer.h"

#include <algorithm>

namespace lumeridan {

AnnounceTimer::AnnounceTimer(std::chrono::milliseconds interval, std::function<void()> onExpiry)
    : interval_(std::max(interval, kMinimumInterval)),
      onExpiry_(std::move(onExpiry)),
      thread_([this] { Run(); }) {}

AnnounceTimer::~AnnounceTimer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
}

void AnnounceTimer::Run() {
    auto due = std::chrono::steady_clock::now() + interval_;
    std::unique_lock lock(mutex_);
    while (!stopped_.wait_until(lock, due, [this] { return stop_; })) {
        lock.unlock();
        onExpiry_();
        lock.lock();
        // Expiries missed while the machine was busy are not made up in a burst.
        due = std::max(due + interval_, std::chrono::steady_clock::now());
    }
}

}  // namespace lumeridan
