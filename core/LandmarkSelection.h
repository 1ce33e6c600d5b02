#pragma once

#include <cstdint>
#include <optional>

#include "AnnouncerSettings.h"
#include "FlightSample.h"
#include "PoiRecord.h"
#include "Sleeper.h"

namespace lumeridan {

// Picks the landmark of list with the greatest value (largest) or the nearest one, among those
// within the scan range (and ahead, when frontOnly). Returns its index or -1; clock (1..12) and
// distanceNm are written only when a record becomes the choice. Pauses 10 ms per candidate.
std::int32_t SelectLandmark(const AnnouncerSettings& settings, const PoiList& list,
                            const FlightSample& sample, bool largest, std::int32_t& clock,
                            std::int32_t& distanceNm, Sleeper& sleeper);

// Where a landmark lies as seen from the aircraft, in the whole figures the selection works with.
struct LandmarkBearing {
    std::int32_t relativeDeg = 0;  // 0..359 from the nose, clockwise
    std::int32_t clock = 12;       // 1..12
    std::int32_t distanceNm = 0;
};

// Where record lies when it is within scanRangeNm of sample, ahead or behind; nothing when it is
// out of range. The selection and the radar both measure with this, so that what is drawn is
// what can be announced.
std::optional<LandmarkBearing> MeasureLandmark(std::int32_t scanRangeNm, double cosLatitude,
                                               const PoiRecord& record, const FlightSample& sample);

// How far record lies from sample in nautical miles, before it is cut to a whole figure.
double ExactDistanceNm(double cosLatitude, const PoiRecord& record, const FlightSample& sample);

// The clock position 1..12 of a relative bearing of 0..359 degrees.
std::int32_t ClockPosition(std::int32_t relativeDeg);

// Whether a landmark at clock lies in the part of the dial front-only leaves out.
bool IsBehind(std::int32_t clock);

}  // namespace lumeridan
