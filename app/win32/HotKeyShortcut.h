#pragma once

#include <windows.h>

#include <functional>

#include "app/shortcut/GlobalShortcut.h"

namespace lumeridan::win32 {

// The ask shortcut as a hot key registered for the dialog's window: Windows posts WM_HOTKEY to
// it whichever program has the keyboard. The dialog hands WM_HOTKEY to OnHotKey.
class HotKeyShortcut final : public GlobalShortcut {
  public:
    // press runs on the dialog thread at each press while a shortcut is held.
    explicit HotKeyShortcut(std::function<void()> press) : press_(std::move(press)) {}
    ~HotKeyShortcut() override { Hold(std::nullopt); }
    HotKeyShortcut(const HotKeyShortcut&) = delete;
    HotKeyShortcut& operator=(const HotKeyShortcut&) = delete;

    // The window the presses go to; before the first Hold, and let go before the window goes.
    void Attach(HWND window) { window_ = window; }

    ShortcutHold Hold(const std::optional<Shortcut>& shortcut) override;
    bool Available() const override { return true; }

    // WM_HOTKEY with this identifier: runs the press handler when it is ours.
    void OnHotKey(WPARAM id) const;

  private:
    HWND window_ = nullptr;
    bool held_ = false;
    std::function<void()> press_;
};

}  // namespace lumeridan::win32
