#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shortcut/GlobalShortcut.h"

namespace lumeridan::qt {

// The desktop's hold on the ask shortcut for the Qt dialog. press runs on the dialog thread at
// each press while the shortcut is held.
std::unique_ptr<GlobalShortcut> MakeDesktopShortcut(std::function<void()> press);

// The desktop as the pilot knows it ("Wayland"), for the notice when it gives no shortcut.
std::string DesktopName();

}  // namespace lumeridan::qt
