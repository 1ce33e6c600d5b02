#include "Sleeper.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumeridan {

namespace {

class ThreadSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
    bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override {
        // The stop's callback sets the flag under the lock the wait holds, so a stop requested
        // between the wait's look at the flag and its sleep cannot be missed. (The standard
        // library's own stoppable wait notifies without that lock here, and can miss it.)
        std::mutex mutex;
        std::condition_variable wake;
        bool stopped = false;
        const std::stop_callback onStop(stop, [&] {
            const std::lock_guard lock(mutex);
            stopped = true;
            wake.notify_all();
        });
        std::unique_lock lock(mutex);
        wake.wait_for(lock, duration, [&stopped] { return stopped; });
        return !stopped;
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

}  // namespace lumeridan
