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
        case ShortcutHold::Unavailable:
            return "A global shortcut is not available under " + desktop;
        case ShortcutHold::Released:
            break;
    }
    return {};
}

}  // namespace lumeridan
