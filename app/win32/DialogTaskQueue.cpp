#include "app/win32/DialogTaskQueue.h"

namespace lumeridan::win32 {

DialogTaskQueue::DialogTaskQueue()
    : queue_([this] {
          if (const HWND window = window_.load()) {
              PostMessageW(window, UWM_STATUS_CHANGED, 0, 0);
          }
      }) {}

void DialogTaskQueue::Post(std::function<void()> task) {
    // A post that passes this check while the window is detached is dropped by the closed queue.
    if (window_.load() != nullptr) {
        queue_.Post(std::move(task));
    }
}

void DialogTaskQueue::Attach(HWND window) {
    window_ = window;
}

void DialogTaskQueue::Detach() {
    window_ = nullptr;
    queue_.Close();
}

}  // namespace lumeridan::win32
