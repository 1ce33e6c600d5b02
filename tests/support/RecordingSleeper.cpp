#include "tests/support/RecordingSleeper.h"

#include <algorithm>

namespace lumeridan {

void RecordingSleeper::Sleep(std::chrono::milliseconds duration) {
    Hook hook;
    {
        std::lock_guard lock(mutex_);
        pauses_.push_back(duration);
        hook = hook_;
    }
    if (hook) {
        hook(duration);
    }
}

void RecordingSleeper::SetHook(Hook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<std::chrono::milliseconds> RecordingSleeper::Pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
}

std::chrono::milliseconds RecordingSleeper::Total() const {
    std::lock_guard lock(mutex_);
    std::chrono::milliseconds total{0};
    for (auto pause : pauses_) {
        total += pause;
    }
    return total;
}

std::size_t RecordingSleeper::Count(std::chrono::milliseconds duration) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(pauses_.begin(), pauses_.end(), duration));
}

void RecordingSleeper::Clear() {
    std::lock_guard lock(mutex_);
    pauses_.clear();
}

}  // namespace lumeridan
