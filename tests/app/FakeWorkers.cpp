#include "tests/app/FakeWorkers.h"

#include <algorithm>
#include <chrono>
#include <thread>

WorkerEntry FakeWorkers::Counted(std::string name, std::function<void()> body) {
    return [this, name = std::move(name), body = std::move(body)] {
        {
            std::lock_guard lock(mutex_);
            started_.push_back(name);
            ++running_;
            maxConcurrent_ = std::max(maxConcurrent_, running_);
        }
        body();
        std::lock_guard lock(mutex_);
        --running_;
        ++ended_;
    };
}

void FakeWorkers::WaitForStop() const {
    while (!flags_.stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

WorkerEntry FakeWorkers::UntilStopped(std::string name) {
    return Counted(std::move(name), [this] { WaitForStop(); });
}

WorkerEntry FakeWorkers::Stuck(std::string name) {
    return Counted(std::move(name), [this] {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return isReleased_; });
    });
}

WorkerEntry FakeWorkers::Prompting(std::string name, std::function<DataFilePrompt&()> prompt) {
    return Counted(std::move(name), [this, prompt = std::move(prompt)] {
        std::optional<std::string> answer = prompt().AskForDataFile("Lumeridan_Cities.csv");
        {
            std::lock_guard lock(mutex_);
            answers_.push_back(std::move(answer));
        }
        WaitForStop();
    });
}

void FakeWorkers::Release() {
    {
        std::lock_guard lock(mutex_);
        isReleased_ = true;
    }
    released_.notify_all();
}

std::vector<std::string> FakeWorkers::Started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::size_t FakeWorkers::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

int FakeWorkers::MaxConcurrent() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

int FakeWorkers::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::vector<std::optional<std::string>> FakeWorkers::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}
