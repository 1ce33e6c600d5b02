#include "links/fsuipc/FsuipcConversions.h"

namespace lumeridan {

namespace {

constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
// 90 / 10001750: the module counts 10001750 units from the equator to a pole.
constexpr double kDegreesPerLatitudeUnit = 8.998425275576774e-06;
// 360 / 2^32.
constexpr double kDegreesPerLongitudeUnit = 8.381903171539307e-08;
// The module's altitude is in whole metres; the short factor is part of the protocol's results.
constexpr double kFeetPerMetre = 3.28;

double SignedFixedPoint(std::uint32_t high, std::uint32_t low) {
    return static_cast<double>(static_cast<std::int32_t>(high)) +
           static_cast<double>(low) * kTwoToMinus32;
}

}  // namespace

FlightSample ConvertPositionWords(const FsuipcPositionWords& words) {
    FlightSample sample;
    sample.latitude = SignedFixedPoint(words.latHigh, words.latLow) * kDegreesPerLatitudeUnit;
    sample.longitude = SignedFixedPoint(words.lonHigh, words.lonLow) * kDegreesPerLongitudeUnit;
    sample.altitudeFt =
        static_cast<double>(static_cast<std::int32_t>(words.altitudeMetres)) * kFeetPerMetre;
    sample.trueHeading = static_cast<double>(words.headingRaw) * 360.0 * kTwoToMinus32;
    return sample;
}

}  // namespace lumeridan
