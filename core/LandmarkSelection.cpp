#include "LandmarkSelection.h"

#include <chrono>
#include <cmath>

#include "Longitude.h"
#include "Truncation.h"

namespace {

constexpr double kNmPerDegree = 60.0;
constexpr double kDegreesPerRadian = 57.29577958;
constexpr auto kPausePerCandidate = std::chrono::milliseconds(10);

struct Candidate {
    std::int32_t clock;
    std::int32_t distanceNm;
};

// 0 is true north, growing clockwise, in [0, 360].
double TrueBearing(double dLat, double dEast) {
    const double bearing = std::atan2(dEast, dLat) * kDegreesPerRadian;
    return bearing < 0.0 ? bearing + 360.0 : bearing;
}

// Clock position 1..12 of a landmark at bearing, seen from the nose. The fractions are dropped
// before the subtraction. The relative bearing is taken modulo 360 (in 64 bits), which for
// headings of 0 to 360 is the same as adding 360 once to a negative difference, and keeps the
// position on the dial for any heading a link may report.
std::int32_t ClockPosition(double bearing, double trueHeading) {
    const std::int64_t difference =
        std::int64_t{TruncateToInt32(bearing)} - std::int64_t{TruncateToInt32(trueHeading)};
    const std::int64_t relative = ((difference % 360) + 360) % 360;
    const auto clock = static_cast<std::int32_t>((relative + 15) / 30);
    return clock == 0 ? 12 : clock;
}

bool IsBehind(std::int32_t clock) {
    return clock >= 4 && clock <= 8;
}

std::int32_t WholeNm(double degrees) {
    return TruncateToInt32(degrees * kNmPerDegree);
}

// The clock position and distance of record when it passes every test, nothing otherwise.
bool AsCandidate(const AnnouncerSettings& settings, const PoiRecord& record,
                 const FlightSample& sample, Candidate& candidate) {
    const std::int32_t scanRangeNm = settings.scanRangeNm;
    const double dLat = record.latitude - sample.latitude;
    const double dEast =
        LongitudeDifference(record.longitude, sample.longitude) * settings.cosLatitude;
    if (WholeNm(std::fabs(dLat)) > scanRangeNm || WholeNm(std::fabs(dEast)) > scanRangeNm) {
        return false;
    }
    candidate.clock = ClockPosition(TrueBearing(dLat, dEast), sample.trueHeading);
    if (settings.frontOnly != 0 && IsBehind(candidate.clock)) {
        return false;
    }
    candidate.distanceNm = WholeNm(std::hypot(dLat, dEast));
    return candidate.distanceNm <= scanRangeNm;
}

}  // namespace

std::int32_t SelectLandmark(const AnnouncerSettings& settings, const PoiList& list,
                            const FlightSample& sample, bool largest, std::int32_t& clock,
                            std::int32_t& distanceNm, Sleeper& sleeper) {
    std::int32_t choice = -1;
    std::int32_t choiceFigure = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const PoiRecord& record = list[index];
        Candidate candidate;
        if (!AsCandidate(settings, record, sample, candidate)) {
            continue;
        }
        const std::int32_t figure = largest ? record.value : candidate.distanceNm;
        const bool better = largest ? figure > choiceFigure : figure < choiceFigure;
        if (choice < 0 || better) {
            choice = static_cast<std::int32_t>(index);
            choiceFigure = figure;
            clock = candidate.clock;
            distanceNm = candidate.distanceNm;
        }
        sleeper.Sleep(kPausePerCandidate);
    }
    return choice;
}
