#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumeridan {

// The modifier keys of a shortcut, as bits.
enum ShortcutModifier : std::uint32_t {
    kShortcutCtrl = 1,
    kShortcutAlt = 2,
    kShortcutShift = 4,
    kShortcutMeta = 8,  // the Windows key, Super under X11
};

// A key a shortcut may end in: its name in the text form, and the code each platform knows it by
// (a Windows virtual-key code, an X11 keysym).
struct ShortcutKey {
    const char* name;
    std::uint16_t windowsKey;
    std::uint32_t x11Keysym;
};

// Every key a shortcut may end in.
std::span<const ShortcutKey> ShortcutKeys();

// A key combination that asks for a line from anywhere on the desktop: modifiers and one key.
struct Shortcut {
    std::uint32_t modifiers = 0;
    const ShortcutKey* key = nullptr;

    friend bool operator==(const Shortcut& a, const Shortcut& b) {
        return a.modifiers == b.modifiers && a.key == b.key;
    }
};

// The text form, as the dialogs show it and the settings keep it: "Ctrl+Shift+F9", the modifiers
// always in the order Ctrl, Alt, Shift, Meta.
std::string ShortcutText(const Shortcut& shortcut);

// Reads the text form, the modifiers in any order and the names in any case. Refuses what is not
// a shortcut, and a combination that would take a key from typing everywhere: a letter, digit,
// space or arrow needs Ctrl, Alt or Meta; function keys, Pause and the editing keys may also
// stand alone or with Shift.
std::optional<Shortcut> ShortcutFromText(std::string_view text);

// The combination itself when it may be a shortcut (see ShortcutFromText), else nothing.
std::optional<Shortcut> UsableShortcut(const Shortcut& pressed);

// Our key with this Windows virtual-key code, or nullptr when none of ours has it.
const ShortcutKey* KeyOfWindowsKey(std::uint16_t windowsKey);

}  // namespace lumeridan
