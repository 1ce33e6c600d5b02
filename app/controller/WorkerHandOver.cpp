#include "app/controller/WorkerHandOver.h"

#include <system_error>

WorkerHandOver::~WorkerHandOver() {
    if (last_) {
        RequestStop();
        Join();
    }
}

void WorkerHandOver::RequestStop() {
    // Under the lock, so that a thread about to begin its worker either sees itself superseded
    // or has already lowered the flag that is raised here.
    std::lock_guard lock(mutex_);
    ++generation_;
    flags_.stopRequested = true;
}

bool WorkerHandOver::Start(WorkerEntry entry) {
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
    }
    auto next = std::make_shared<std::thread>();
    try {
        *next = std::thread([this, previous = last_, generation, entry = std::move(entry)] {
            RunAfter(previous, generation, entry);
        });
    } catch (const std::system_error&) {
        return false;
    }
    last_ = std::move(next);
    hasWorker_ = true;
    return true;
}

void WorkerHandOver::RunAfter(const std::shared_ptr<std::thread>& previous,
                              std::uint64_t generation, const WorkerEntry& entry) {
    if (previous && previous->joinable()) {
        previous->join();
    }
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) {
            return;
        }
        flags_.stopRequested = false;
    }
    entry();
}

void WorkerHandOver::Join() {
    if (last_ && last_->joinable()) {
        last_->join();
    }
    last_.reset();
}
