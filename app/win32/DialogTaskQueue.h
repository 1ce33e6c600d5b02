#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "app/controller/TaskQueue.h"

namespace lumeridan::win32 {

// The private window message that tells the dialog a worker has posted work for it (a status
// change, or a data-file question), with both parameters 0.
constexpr UINT UWM_STATUS_CHANGED = WM_USER + 1;

// The dialog thread's task queue, woken by UWM_STATUS_CHANGED once per posted task.
class DialogTaskQueue {
  public:
    DialogTaskQueue();

    // Any thread; never waits for the dialog. Dropped until a window is attached and once it has
    // been detached.
    void Post(std::function<void()> task);
    // The dialog thread, on UWM_STATUS_CHANGED.
    void RunPending() { queue_.RunPending(); }

    void Attach(HWND window);
    // The window is going away: queued and later tasks are dropped.
    void Detach();

  private:
    std::atomic<HWND> window_{nullptr};
    TaskQueue queue_;
};

}  // namespace lumeridan::win32
