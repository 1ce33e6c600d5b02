#include "app/settings/WindowPlace.h"

#include <algorithm>

namespace lumeridan {

namespace {

bool Contains(const ScreenRect& area, std::int64_t x, std::int64_t y) {
    return x >= area.x && y >= area.y && x < std::int64_t{area.x} + area.width &&
           y < std::int64_t{area.y} + area.height;
}

// The area holding the middle of place: a window half on a gone monitor is judged by where
// most of it was.
const ScreenRect* AreaOf(const ScreenRect& place, const std::vector<ScreenRect>& areas) {
    const std::int64_t x = std::int64_t{place.x} + place.width / 2;
    const std::int64_t y = std::int64_t{place.y} + place.height / 2;
    for (const ScreenRect& area : areas) {
        if (Contains(area, x, y)) {
            return &area;
        }
    }
    return nullptr;
}

}  // namespace

ScreenRect PlaceWindow(const std::optional<ScreenRect>& kept, ScreenRect natural,
                       const std::vector<ScreenRect>& areas, std::size_t primary) {
    if (areas.empty()) {
        return kept.value_or(natural);
    }
    const ScreenRect* area = kept ? AreaOf(*kept, areas) : nullptr;
    const bool keptHere = area != nullptr;
    if (!keptHere) {
        area = &areas[std::min(primary, areas.size() - 1)];
    }
    // A window from a gone screen keeps its size, cut to the primary one.
    const ScreenRect& wanted = kept ? *kept : natural;
    ScreenRect place;
    place.width = std::clamp(wanted.width, 1, std::max(1, area->width));
    place.height = std::clamp(wanted.height, 1, std::max(1, area->height));
    if (keptHere) {
        place.x = std::clamp(wanted.x, area->x, area->x + area->width - place.width);
        place.y = std::clamp(wanted.y, area->y, area->y + area->height - place.height);
    } else {
        place.x = area->x + (area->width - place.width) / 2;
        place.y = area->y + (area->height - place.height) / 2;
    }
    return place;
}

}  // namespace lumeridan
