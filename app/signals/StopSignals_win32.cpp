#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/signals/StopSignals.h"

namespace lumeridan {

namespace {

// Windows ends the process soon after the handler returns from a close, log-off or shut-down
// event (and after about five seconds in any case), so the handler waits for the program to
// finish its work first, but not past that limit.
constexpr std::chrono::milliseconds kLongestFinishWait{4500};

std::atomic<bool> raised{false};
std::mutex mutex;
std::condition_variable finishedChanged;
bool finished = false;
std::function<void()> stopCall;

bool EndsProcessOnReturn(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// Runs on a thread the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (!raised.exchange(true)) {
        std::function<void()> onStop;
        {
            std::lock_guard lock(mutex);
            onStop = stopCall;
        }
        if (onStop) {
            onStop();
        }
    }
    if (EndsProcessOnReturn(event)) {
        std::unique_lock lock(mutex);
        finishedChanged.wait_for(lock, kLongestFinishWait, [] { return finished; });
    }
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) {
    {
        std::lock_guard lock(mutex);
        stopCall = std::move(onStop);
        finished = false;
    }
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    Finished();
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    std::lock_guard lock(mutex);
    stopCall = nullptr;
}

bool StopSignals::Raised() {
    return raised;
}

void StopSignals::Finished() {
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    finishedChanged.notify_all();
}

}  // namespace lumeridan
