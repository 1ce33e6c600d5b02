#include "app/joystick/ButtonWatcher.h"

namespace lumeridan {

void ButtonWatcher::Choose(std::optional<AskButton> button) {
    const std::lock_guard lock(mutex_);
    chosen_ = std::move(button);
    learning_ = false;
}

std::optional<AskButton> ButtonWatcher::Chosen() const {
    const std::lock_guard lock(mutex_);
    return chosen_;
}

void ButtonWatcher::Learn() {
    const std::lock_guard lock(mutex_);
    learning_ = true;
}

void ButtonWatcher::CancelLearning() {
    const std::lock_guard lock(mutex_);
    learning_ = false;
}

bool ButtonWatcher::Learning() const {
    const std::lock_guard lock(mutex_);
    return learning_;
}

void ButtonWatcher::Report(const ButtonReport& report) {
    const AskButton button{report.device, report.number};
    bool ask = false;
    bool learned = false;
    {
        const std::lock_guard lock(mutex_);
        const auto key = std::pair{report.source, report.number};
        if (!report.down) {
            down_.erase(key);
            return;
        }
        const bool pressed = down_.insert(key).second && !report.initial;
        if (!pressed) {
            return;
        }
        if (learning_) {
            learning_ = false;
            chosen_ = button;
            learned = true;
        } else {
            ask = chosen_ == button;
        }
    }
    if (learned) {
        learned_(button);
    } else if (ask) {
        ask_();
    }
}

void ButtonWatcher::Forget(const std::string& source) {
    const std::lock_guard lock(mutex_);
    std::erase_if(down_, [&source](const auto& held) { return held.first == source; });
}

}  // namespace lumeridan
