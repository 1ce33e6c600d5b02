#pragma once

#include <cstdint>

#include "core/FlightSample.h"

namespace lumeridan {

// The six words one poll reads, as the module returned them.
struct FsuipcPositionWords {
    std::uint32_t latHigh = 0;  // signed
    std::uint32_t latLow = 0;
    std::uint32_t lonHigh = 0;  // signed
    std::uint32_t lonLow = 0;
    std::uint32_t altitudeMetres = 0;  // signed
    std::uint32_t headingRaw = 0;      // 2^32 is the full circle
};

// The module's fixed-point position in degrees and feet.
FlightSample ConvertPositionWords(const FsuipcPositionWords& words);

}  // namespace lumeridan
