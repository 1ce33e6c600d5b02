#include "app/controller/TaskQueue.h"

namespace lumeridan {

void TaskQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        tasks_.push_back(std::move(task));
        if (wake_) {
            wake_();
        }
    }
    changed_.notify_one();
}

void TaskQueue::RunUntilQuit() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
            if (quit_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void TaskQueue::Quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_one();
}

std::function<void()> TaskQueue::Take() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) {
        return nullptr;
    }
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

void TaskQueue::RunPending() {
    while (std::function<void()> task = Take()) {
        task();
    }
}

void TaskQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    tasks_.clear();
}

}  // namespace lumeridan
