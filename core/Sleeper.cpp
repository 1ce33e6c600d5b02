#include "Sleeper.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class ThreadSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
    bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override {
        // The condition variable's stop callback wakes this wait; nothing else ever notifies it.
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, duration, [] { return false; });
        return !stop.stop_requested();
    }
};

class SkippingSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds) override {}
};

}  // namespace

bool Sleeper::SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) {
    if (stop.stop_requested()) {
        return false;
    }
    Sleep(duration);
    return !stop.stop_requested();
}

Sleeper& RealSleeper() {
    static ThreadSleeper sleeper;
    return sleeper;
}

Sleeper& NoSleeper() {
    static SkippingSleeper sleeper;
    return sleeper;
}
