#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/joystick/AskButton.h"

namespace lumeridan {

// One button's state as a device tells it.
struct ButtonReport {
    // Which open device: its file or its number, unique among the devices open at one time
    // (two devices may share a name).
    std::string source;
    std::string device;  // its name, by which the pilot's choice is kept
    std::uint32_t number = 0;
    bool down = false;
    // The state the device had when it was found, not a change the pilot made.
    bool initial = false;
};

// Turns what the devices tell of their buttons into asks. A press is the change from up to
// down: a button held asks once, and one already down when its device is found asks only once
// it has been let go and pressed again. While learning, the next press of any button becomes
// the choice instead of asking. Reports arrive on the device thread, the pilot's choices on the
// dialog's.
class ButtonWatcher {
  public:
    // ask and learned are called on the device thread, without the watcher's lock.
    ButtonWatcher(std::function<void()> ask, std::function<void(const AskButton&)> learned)
        : ask_(std::move(ask)), learned_(std::move(learned)) {}

    // The button that asks from now on; nothing: none does. Ends learning.
    void Choose(std::optional<AskButton> button);
    std::optional<AskButton> Chosen() const;
    // The next press of any button on any device becomes the choice.
    void Learn();
    void CancelLearning();
    bool Learning() const;

    void Report(const ButtonReport& report);
    // The device is gone: whatever it held down is forgotten.
    void Forget(const std::string& source);

  private:
    std::function<void()> ask_;
    std::function<void(const AskButton&)> learned_;
    mutable std::mutex mutex_;
    std::optional<AskButton> chosen_;
    bool learning_ = false;
    std::set<std::pair<std::string, std::uint32_t>> down_;  // by source and number
};

}  // namespace lumeridan
