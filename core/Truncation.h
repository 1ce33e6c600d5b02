#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace lumeridan {

// Drops the fraction of value, toward zero, as every double-to-integer conversion of the core does.
// A plain cast is undefined for NaN, the infinities and anything outside 32 bits, and those can
// come from a link or a data file; here they are defined instead: NaN gives 0 and values beyond
// the range saturate at its ends.
inline std::int32_t TruncateToInt32(double value) {
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= kLowest) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= kHighest) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace lumeridan
