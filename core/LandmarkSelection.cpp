#include "LandmarkSelection.h"

#include <chrono>
#include <cmath>

#include "Longitude.h"
#include "Truncation.h"

namespace lumeridan {

namespace {

constexpr double kNmPerDegree = 60.0;
constexpr double kDegreesPerRadian = 57.29577958;
constexpr auto kPausePerCandidate = std::chrono::milliseconds(10);

// 0 is true north, growing clockwise, in [0, 360].
double TrueBearing(double dLat, double dEast) {
    const double bearing = std::atan2(dEast, dLat) * kDegreesPerRadian;
    return bearing < 0.0 ? bearing + 360.0 : bearing;
}

// The bearing of a landmark from the nose, 0..359. The fractions are dropped before the
// subtraction. Taken modulo 360 (in 64 bits), which for headings of 0 to 360 is the same as
// adding 360 once to a negative difference, and keeps the position on the dial for any heading a
// link may report.
std::int32_t RelativeBearing(double bearing, double trueHeading) {
    const std::int64_t difference =
        std::int64_t{TruncateToInt32(bearing)} - std::int64_t{TruncateToInt32(trueHeading)};
    return static_cast<std::int32_t>(((difference % 360) + 360) % 360);
}

std::int32_t WholeNm(double degrees) {
    return TruncateToInt32(degrees * kNmPerDegree);
}

// How far north and east of sample record lies, in degrees of latitude.
struct Offset {
    double north;
    double east;
};

Offset OffsetOf(double cosLatitude, const PoiRecord& record, const FlightSample& sample) {
    return {record.latitude - sample.latitude,
            LongitudeDifference(record.longitude, sample.longitude) * cosLatitude};
}

// Where record lies when it passes every test, nothing otherwise.
std::optional<LandmarkBearing> AsCandidate(const AnnouncerSettings& settings,
                                           const PoiRecord& record, const FlightSample& sample) {
    std::optional<LandmarkBearing> place =
        MeasureLandmark(settings.scanRangeNm, settings.cosLatitude, record, sample);
    if (place && settings.frontOnly != 0 && IsBehind(place->clock)) {
        return std::nullopt;
    }
    return place;
}

}  // namespace

std::optional<LandmarkBearing> MeasureLandmark(std::int32_t scanRangeNm, double cosLatitude,
                                               const PoiRecord& record,
                                               const FlightSample& sample) {
    const auto [dLat, dEast] = OffsetOf(cosLatitude, record, sample);
    if (WholeNm(std::fabs(dLat)) > scanRangeNm || WholeNm(std::fabs(dEast)) > scanRangeNm) {
        return std::nullopt;
    }
    LandmarkBearing place;
    place.relativeDeg = RelativeBearing(TrueBearing(dLat, dEast), sample.trueHeading);
    place.clock = ClockPosition(place.relativeDeg);
    place.distanceNm = WholeNm(std::hypot(dLat, dEast));
    if (place.distanceNm > scanRangeNm) {
        return std::nullopt;
    }
    return place;
}

double ExactDistanceNm(double cosLatitude, const PoiRecord& record, const FlightSample& sample) {
    const Offset offset = OffsetOf(cosLatitude, record, sample);
    return std::hypot(offset.north, offset.east) * kNmPerDegree;
}

std::int32_t ClockPosition(std::int32_t relativeDeg) {
    const std::int32_t clock = (relativeDeg + 15) / 30;
    return clock == 0 ? 12 : clock;
}

bool IsBehind(std::int32_t clock) {
    return clock >= 4 && clock <= 8;
}

std::int32_t SelectLandmark(const AnnouncerSettings& settings, const PoiList& list,
                            const FlightSample& sample, bool largest, std::int32_t& clock,
                            std::int32_t& distanceNm, Sleeper& sleeper) {
    std::int32_t choice = -1;
    std::int32_t choiceFigure = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const PoiRecord& record = list[index];
        const std::optional<LandmarkBearing> candidate = AsCandidate(settings, record, sample);
        if (!candidate) {
            continue;
        }
        const std::int32_t figure = largest ? record.value : candidate->distanceNm;
        const bool better = largest ? figure > choiceFigure : figure < choiceFigure;
        if (choice < 0 || better) {
            choice = static_cast<std::int32_t>(index);
            choiceFigure = figure;
            clock = candidate->clock;
            distanceNm = candidate->distanceNm;
        }
        sleeper.Sleep(kPausePerCandidate);
    }
    return choice;
}

}  // namespace lumeridan
