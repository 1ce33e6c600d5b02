#include "tests/app/controller/FakeWorkers.h"

#include <algorithm>

namespace lumeridan {

namespace {

void WaitForStop(const std::stop_token& stop) {
    while (RealSleeper().SleepUnlessStopped(std::chrono::hours(1), stop)) {
    }
}

}  // namespace

LinkWork FakeWorkers::Counted(std::string name, std::function<void(std::stop_token)> body) {
    return [this, name = std::move(name), body = std::move(body)](const AnnouncerSettings& settings,
                                                                  std::stop_token stop) {
        {
            std::lock_guard lock(mutex_);
            started_.push_back(name);
            rangesSeen_.push_back(settings.scanRangeNm);
            ++running_;
            maxConcurrent_ = std::max(maxConcurrent_, running_);
        }
        body(std::move(stop));
        std::lock_guard lock(mutex_);
        --running_;
        ++ended_;
    };
}

LinkWork FakeWorkers::UntilStopped(std::string name) {
    return Counted(std::move(name), [](std::stop_token stop) { WaitForStop(stop); });
}

LinkWork FakeWorkers::Stuck(std::string name) {
    return Counted(std::move(name), [this](std::stop_token) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return isReleased_; });
    });
}

LinkWork FakeWorkers::Prompting(std::string name, std::function<DataFilePrompt&()> prompt) {
    return Counted(std::move(name), [this, prompt = std::move(prompt)](std::stop_token stop) {
        std::optional<std::string> answer = prompt().AskForDataFile("Lumeridan_Cities.csv", stop);
        {
            std::lock_guard lock(mutex_);
            answers_.push_back(std::move(answer));
        }
        WaitForStop(stop);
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

std::vector<std::int32_t> FakeWorkers::RangesSeen() const {
    std::lock_guard lock(mutex_);
    return rangesSeen_;
}

}  // namespace lumeridan
