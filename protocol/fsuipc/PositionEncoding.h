#pragma once

#include "core/FlightSample.h"
#include "links/fsuipc/FsuipcConversions.h"
#include "protocol/fsuipc/ModuleOffsets.h"

namespace lumeridan {

// The module's fixed-point form of a position: the inverse of ConvertPositionWords, to the
// nearest unit (altitude to the nearest whole metre).
FsuipcPositionWords EncodePositionWords(const FlightSample& sample);

// Stores the six words at 0x560 to 0x583, where a poll reads them.
void StorePosition(const FlightSample& sample, ModuleOffsets& offsets);

}  // namespace lumeridan
