#pragma once

#include <optional>
#include <string>

#include "app/shortcut/Shortcut.h"

namespace lumeridan {

// How holding a shortcut for the whole desktop came out.
enum class ShortcutHold {
    Held,         // pressing it anywhere asks for a line
    Released,     // no shortcut asked for, none held
    Taken,        // another program holds it already
    NoKey,        // the keyboard has no such key
    Unavailable,  // the desktop gives no program a shortcut of its own (Wayland)
};

// The shortcut that asks for a line while another program (the simulator) has the keyboard. One
// implementation a view: the Win32 dialog's registered hot key, the Qt dialog's grab on the X11
// root window. Each press runs the press handler given to it on the dialog thread; the view's
// handler asks as "Say it now" does.
class GlobalShortcut {
  public:
    virtual ~GlobalShortcut() = default;

    // Holds shortcut from now on instead of the one held before; nothing lets it go.
    virtual ShortcutHold Hold(const std::optional<Shortcut>& shortcut) = 0;
    // Whether this desktop lets a program hold a shortcut at all; the dialogs grey out the choice
    // where it does not.
    virtual bool Available() const = 0;
};

// What the notice line says of a hold: which shortcut now asks, or why none does. Empty when
// there is nothing to say (released).
std::string ShortcutHoldNotice(ShortcutHold hold, const std::optional<Shortcut>& shortcut,
                               const std::string& desktop);

// What the notice line says when the pilot presses keys that cannot be a shortcut.
std::string ShortcutRefusedNotice(const std::string& pressed);

}  // namespace lumeridan
