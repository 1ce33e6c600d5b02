#include "app/win32/HotKeyShortcut.h"

#include <array>
#include <utility>

namespace lumeridan::win32 {

namespace {

// The application's hot key identifiers lie below 0xC000.
constexpr int kAskHotKeyId = 1;

UINT HotKeyModifiers(std::uint32_t modifiers) {
    constexpr std::array<std::pair<std::uint32_t, UINT>, 4> kBits{{
        {kShortcutCtrl, MOD_CONTROL},
        {kShortcutAlt, MOD_ALT},
        {kShortcutShift, MOD_SHIFT},
        {kShortcutMeta, MOD_WIN},
    }};
    // A key held down asks once, not at the keyboard's repeat rate.
    UINT bits = MOD_NOREPEAT;
    for (const auto& [modifier, bit] : kBits) {
        if ((modifiers & modifier) != 0) {
            bits |= bit;
        }
    }
    return bits;
}

}  // namespace

ShortcutHold HotKeyShortcut::Hold(const std::optional<Shortcut>& shortcut) {
    if (held_) {
        UnregisterHotKey(window_, kAskHotKeyId);
        held_ = false;
    }
    if (!shortcut) {
        return ShortcutHold::Released;
    }
    held_ = RegisterHotKey(window_, kAskHotKeyId, HotKeyModifiers(shortcut->modifiers),
                           shortcut->key->windowsKey) != FALSE;
    // ERROR_HOTKEY_ALREADY_REGISTERED: another program (or another copy of this one) has it.
    return held_ ? ShortcutHold::Held : ShortcutHold::Taken;
}

void HotKeyShortcut::OnHotKey(WPARAM id) const {
    if (held_ && id == kAskHotKeyId) {
        press_();
    }
}

}  // namespace lumeridan::win32
