#include "app/shortcut/GlobalShortcut.h"

namespace lumeridan {

std::string ShortcutHoldNotice(ShortcutHold hold, const std::optional<Shortcut>& shortcut,
                               const std::string& desktop) {
    const std::string text = shortcut ? ShortcutText(*shortcut) : std::string();
    switch (hold) {
        case ShortcutHold::Held:
            return text + " asks for a line";
        case ShortcutHold::Taken:
            return text + " is held by another program: choose another shortcut";
        case ShortcutHold::NoKey:
            return text + " cannot be held: this keyboard has no such key";
        case ShortcutHold::Unavailable:
            return "A global shortcut is not available under " + desktop;
        case ShortcutHold::Released:
            break;
    }
    return {};
}

std::string ShortcutRefusedNotice(const std::string& pressed) {
    return pressed + " cannot ask for a line: a shortcut needs Ctrl, Alt or Meta with that key";
}

}  // namespace lumeridan
