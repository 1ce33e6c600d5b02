#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/settings/SavedSettings.h"

namespace lumeridan {

// Where a window opens: on the screen its kept place lies on, or, when that screen has gone (a
// second monitor unplugged), centred on the primary one with the kept size; never larger than
// the screen's work area and never partly off it. areas are the work areas of the screens
// attached now; primary is the index of the primary one's. natural is the size the window
// would like, used when nothing is kept.
ScreenRect PlaceWindow(const std::optional<ScreenRect>& kept, ScreenRect natural,
                       const std::vector<ScreenRect>& areas, std::size_t primary);

}  // namespace lumeridan
