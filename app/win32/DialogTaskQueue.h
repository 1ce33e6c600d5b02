#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

// The private window message that tells the dialog a worker has posted work for it (a status
// change, or a data-file question), with both parameters 0.
constexpr UINT UWM_STATUS_CHANGED = WM_USER + 1;

// Work that other threads hand to the dialog thread. Each task carries its own data (a status
// notice carries its own copy of the text), so nothing is shared with the worker once posted.
class DialogTaskQueue {
  public:
    // Any thread; never waits for the dialog. Dropped once the window has been detached.
    void Post(std::function<void()> task);
    // The dialog thread, on UWM_STATUS_CHANGED. Takes tasks one at a time, so a task that runs a
    // modal loop (a message box) lets later notices through instead of holding them.
    void RunPending();

    void Attach(HWND window);
    // The window is going away: queued and later tasks are dropped.
    void Detach();

  private:
    std::mutex mutex_;
    HWND window_ = nullptr;
    std::deque<std::function<void()>> tasks_;
};
