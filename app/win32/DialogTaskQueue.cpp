#include "app/win32/DialogTaskQueue.h"

void DialogTaskQueue::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (window_ == nullptr) {
        return;
    }
    tasks_.push_back(std::move(task));
    PostMessageW(window_, UWM_STATUS_CHANGED, 0, 0);
}

void DialogTaskQueue::RunPending() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void DialogTaskQueue::Attach(HWND window) {
    std::lock_guard lock(mutex_);
    window_ = window;
}

void DialogTaskQueue::Detach() {
    std::lock_guard lock(mutex_);
    window_ = nullptr;
    tasks_.clear();
}
