#include "FreshLandmarks.h"

#include <algorithm>
#include <cmath>

#include "Longitude.h"

namespace lumeridan {

namespace {

constexpr double kRadiansPerDegree = 0.01745329;
constexpr double kNmPerDegree = 60.0;
// No aircraft a pilot flies covers more than this between two samples, however long the period;
// the allowance covers samples that arrive close together from a fast jet.
constexpr double kFastestKnots = 2000.0;
constexpr double kJumpAllowanceNm = 50.0;

double DistanceNm(const FlightSample& a, const FlightSample& b) {
    const double north = (a.latitude - b.latitude) * kNmPerDegree;
    const double meanLatitude = (a.latitude + b.latitude) / 2.0;
    const double east = LongitudeDifference(a.longitude, b.longitude) *
                        std::cos(meanLatitude * kRadiansPerDegree) * kNmPerDegree;
    return std::sqrt(north * north + east * east);
}

}  // namespace

FreshLandmarks::FreshLandmarks(Clock clock) : clock_(std::move(clock)) {}

bool FreshLandmarks::Same(const Entry& entry, PoiKind kind, const PoiRecord& landmark) {
    return entry.kind == kind && entry.latitude == landmark.latitude &&
           entry.longitude == landmark.longitude && landmark.name == entry.name &&
           landmark.region == entry.region;
}

bool FreshLandmarks::IsFresh(PoiKind kind, const PoiRecord& landmark,
                             std::chrono::minutes window) const {
    const auto since = clock_() - window;
    // Newest first: a landmark just announced is found at once.
    return std::none_of(announced_.rbegin(), announced_.rend(), [&](const Entry& entry) {
        return entry.when > since && Same(entry, kind, landmark);
    });
}

void FreshLandmarks::Remember(PoiKind kind, const PoiRecord& landmark,
                              std::chrono::minutes window) {
    const auto now = clock_();
    while (!announced_.empty() &&
           (announced_.front().when <= now - window || announced_.size() >= kCapacity)) {
        announced_.pop_front();
    }
    announced_.push_back({kind, std::string(landmark.name), std::string(landmark.region),
                          landmark.latitude, landmark.longitude, now});
}

void FreshLandmarks::Forget() {
    announced_.clear();
}

void FreshLandmarks::Follow(const FlightSample& sample) {
    const auto now = clock_();
    if (lastSample_) {
        const double hours =
            std::chrono::duration<double, std::ratio<3600>>(now - lastSampleTime_).count();
        const double reachNm = kJumpAllowanceNm + kFastestKnots * std::max(hours, 0.0);
        if (DistanceNm(*lastSample_, sample) > reachNm) {
            Forget();
        }
    }
    lastSample_ = sample;
    lastSampleTime_ = now;
}

}  // namespace lumeridan
