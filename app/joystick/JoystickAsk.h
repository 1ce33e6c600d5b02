#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/joystick/ButtonWatcher.h"
#include "app/joystick/JoystickDevices.h"

namespace lumeridan {

// The dialogs' ask button: a watcher over the system's joysticks on a thread of its own, and the
// texts both views show for it.
class JoystickAsk {
  public:
    // ask: the chosen button was pressed; learned: a press was learned as the choice. Both are
    // called on the watching thread.
    JoystickAsk(std::function<void()> ask, std::function<void(const AskButton&)> learned,
                JoystickScan scan = SystemJoysticks());
    // Stops watching and waits for the thread to end.
    ~JoystickAsk() = default;

    void Choose(std::optional<AskButton> button) { watcher_.Choose(std::move(button)); }
    std::optional<AskButton> Chosen() const { return watcher_.Chosen(); }
    // "Learn" starts learning, and while learning it cancels.
    void ToggleLearning();
    bool Learning() const { return watcher_.Learning(); }

    // What the label beside the buttons says: "Press a button..." while learning, else the
    // chosen button's name or "None".
    std::string Label() const;
    // What the learn button says: "Cancel" while learning, else "Learn".
    std::string LearnCaption() const;

  private:
    ButtonWatcher watcher_;
    // Last: it ends before the watcher it reports to goes away.
    std::jthread thread_;
};

}  // namespace lumeridan
