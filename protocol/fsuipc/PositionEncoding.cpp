#include "protocol/fsuipc/PositionEncoding.h"

#include <cmath>

#include "links/fsuipc/FsuipcOffsets.h"

namespace lumeridan {

namespace {

constexpr double kTwoTo32 = 4294967296.0;
constexpr double kLatitudeUnitsPerDegree = 10001750.0 / 90.0;
constexpr double kLongitudeUnitsPerDegree = kTwoTo32 / 360.0;
constexpr double kFeetPerMetre = 3.28;

// Splits a value in units into the signed high word and the fraction's low word.
void SplitFixedPoint(double units, std::uint32_t& high, std::uint32_t& low) {
    const double whole = std::floor(units);
    high = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole));
    low = static_cast<std::uint32_t>(std::fmin((units - whole) * kTwoTo32, kTwoTo32 - 1.0));
}

double WrapLongitude(double longitude) {
    const double wrapped = std::fmod(longitude + 180.0, 360.0);
    return (wrapped < 0.0 ? wrapped + 360.0 : wrapped) - 180.0;
}

}  // namespace

FsuipcPositionWords EncodePositionWords(const FlightSample& sample) {
    FsuipcPositionWords words;
    SplitFixedPoint(sample.latitude * kLatitudeUnitsPerDegree, words.latHigh, words.latLow);
    SplitFixedPoint(WrapLongitude(sample.longitude) * kLongitudeUnitsPerDegree, words.lonHigh,
                    words.lonLow);
    words.altitudeMetres = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::lround(sample.altitudeFt / kFeetPerMetre)));
    double turn = std::fmod(sample.trueHeading, 360.0) / 360.0;
    if (turn < 0.0) {
        turn += 1.0;
    }
    words.headingRaw = static_cast<std::uint32_t>(std::fmin(turn * kTwoTo32, kTwoTo32 - 1.0));
    return words;
}

void StorePosition(const FlightSample& sample, ModuleOffsets& offsets) {
    const FsuipcPositionWords words = EncodePositionWords(sample);
    offsets.Store32(fsuipc_offset::kLatitudeLow, words.latLow);
    offsets.Store32(fsuipc_offset::kLatitudeHigh, words.latHigh);
    offsets.Store32(fsuipc_offset::kLongitudeLow, words.lonLow);
    offsets.Store32(fsuipc_offset::kLongitudeHigh, words.lonHigh);
    offsets.Store32(fsuipc_offset::kAltitude, words.altitudeMetres);
    offsets.Store32(fsuipc_offset::kHeading, words.headingRaw);
}

}  // namespace lumeridan
