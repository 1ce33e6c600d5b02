#pragma once

#include <array>
#include <cstdint>

namespace lumeridan {

// The settings a pilot gives as numbers, in the order they are checked. The console knows them by
// option, the kept settings by key and the dialogs by box; only the dialogs' views know boxes.
enum class SettingField : std::int32_t {
    ScanRange,
    SuppressBelow,
    Period,
    DisplayTime,
    FreshMinutes,
};

// The six announcement kinds' kindMask bits, in the order the dialogs tick their boxes.
constexpr std::array<std::uint32_t, 6> kKindBits{{1, 2, 4, 8, 16, 32}};

// The mask with every kind chosen.
constexpr std::uint32_t AllKindsMask() {
    std::uint32_t mask = 0;
    for (std::uint32_t bit : kKindBits) {
        mask |= bit;
    }
    return mask;
}

}  // namespace lumeridan
