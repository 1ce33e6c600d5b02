#include "app/joystick/JoystickAsk.h"

namespace lumeridan {

JoystickAsk::JoystickAsk(std::function<void()> ask, std::function<void(const AskButton&)> learned,
                         JoystickScan scan)
    : watcher_(std::move(ask), std::move(learned)),
      thread_([this, scan](std::stop_token stop) { WatchJoysticks(watcher_, scan, stop); }) {}

void JoystickAsk::ToggleLearning() {
    if (watcher_.Learning()) {
        watcher_.CancelLearning();
    } else {
        watcher_.Learn();
    }
}

std::string JoystickAsk::Label() const {
    if (watcher_.Learning()) {
        return "Press a button...";
    }
    const std::optional<AskButton> chosen = watcher_.Chosen();
    return chosen ? AskButtonText(*chosen) : "None";
}

std::string JoystickAsk::LearnCaption() const {
    return watcher_.Learning() ? "Cancel" : "Learn";
}

}  // namespace lumeridan
