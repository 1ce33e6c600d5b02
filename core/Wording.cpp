#include "Wording.h"

#include "Truncation.h"

namespace lumeridan {

namespace {

constexpr double kKilometresPerNm = 1.852;
constexpr double kKilometresPerStatuteMile = 1.609344;
constexpr double kMetresPerFoot = 0.3048;

}  // namespace

std::int32_t WholeDistance(double exactNm, DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::Kilometres:
            return TruncateToInt32(exactNm * kKilometresPerNm);
        case DistanceUnit::StatuteMiles:
            return TruncateToInt32(exactNm * kKilometresPerNm / kKilometresPerStatuteMile);
        case DistanceUnit::NauticalMiles:
            break;
    }
    return TruncateToInt32(exactNm);
}

std::int32_t WholeHeight(std::int32_t metres, HeightUnit unit) {
    return unit == HeightUnit::Feet ? TruncateToInt32(metres / kMetresPerFoot) : metres;
}

}  // namespace lumeridan
