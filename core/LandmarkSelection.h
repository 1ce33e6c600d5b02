#pragma once

#include <cstdint>

#include "AnnouncerSettings.h"
#include "FlightSample.h"
#include "PoiRecord.h"
#include "Sleeper.h"

// Picks the landmark of list with the greatest value (largest) or the nearest one, among those
// within the scan range (and ahead, when frontOnly). Returns its index or -1; clock (1..12) and
// distanceNm are written only when a record becomes the choice. Pauses 10 ms per candidate.
std::int32_t SelectLandmark(const AnnouncerSettings& settings, const PoiList& list,
                            const FlightSample& sample, bool largest, std::int32_t& clock,
                            std::int32_t& distanceNm, Sleeper& sleeper);
