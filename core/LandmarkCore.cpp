#include "LandmarkCore.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Announcer.h"
#include "LandmarkLoader.h"
#include "LandmarkSelection.h"
#include "Truncation.h"

namespace {

constexpr double kRadiansPerDegree = 0.01745329;
constexpr double kNmPerDegree = 60.0;
// The loader keeps landmarks within 10 degrees, 600 NM, of the load point.
constexpr std::int64_t kLoadedReachNm = 600;
constexpr auto kPauseAfterFile = std::chrono::milliseconds(100);

constexpr const char* kCitiesFile = "Lumeridan_Cities.csv";
constexpr const char* kMountainsFile = "Lumeridan_Mountains.csv";
constexpr const char* kOthersFile = "Lumeridan_Others.csv";

// A link may hand over a sample with NaN or an infinity in it; such a sample has no position to
// announce from and must not become the load point.
bool IsFinite(const FlightSample& sample) {
    return std::isfinite(sample.latitude) && std::isfinite(sample.longitude) &&
           std::isfinite(sample.altitudeFt) && std::isfinite(sample.trueHeading);
}

// Whether the scan area, offsetNm away from the load point, still lies inside the loaded window.
// Worked in 64 bits: the offset and any scan range together can pass the 32-bit range.
bool StaysInside(std::int32_t offsetNm, std::int32_t scanRangeNm) {
    return std::llabs(std::int64_t{offsetNm}) + scanRangeNm <= kLoadedReachNm;
}

struct KindPlan {
    PoiList LandmarkCore::*list;
    bool largest;
};

constexpr KindPlan kKindPlans[kPoiKindCount] = {
    {&LandmarkCore::cityList, true},     {&LandmarkCore::cityList, false},
    {&LandmarkCore::mountainList, true}, {&LandmarkCore::mountainList, false},
    {&LandmarkCore::otherList, true},    {&LandmarkCore::otherList, false},
};

std::int32_t NextKind(std::int32_t kind) {
    return (kind + 1) % kPoiKindCount;
}

bool IsEnabled(std::uint32_t kindMask, std::int32_t kind) {
    return (kindMask & (std::uint32_t{1} << kind)) != 0;
}

}  // namespace

LandmarkCore::LandmarkCore() : sleeper_(&RealSleeper()), prompt_(&CancellingPrompt()) {
    // Negative: no reload pass has run yet, so the first processed sample loads the files even
    // at latitude 0, longitude 0.
    lastLoadSample.altitudeFt = -1.0;
}

std::optional<Announcement> LandmarkCore::ProcessSample(const FlightSample& sample) {
    AnnouncerSettings& settings = GetActiveSettings();
    if (TruncateToInt32(sample.altitudeFt) < settings.suppressBelowFt) {
        return std::nullopt;
    }
    if (!IsFinite(sample)) {
        return std::nullopt;
    }
    settings.cosLatitude = std::cos(sample.latitude * kRadiansPerDegree);
    RefreshLandmarks(sample, settings);
    std::optional<Announcement> announcement = AnnounceNext(sample, settings);
    if (announcement) {
        lastAnnouncement_ = announcement;
    }
    PublishRadar(sample, settings);
    return announcement;
}

void LandmarkCore::RefreshLandmarks(const FlightSample& sample, const AnnouncerSettings& settings) {
    if (lastLoadSample.altitudeFt >= 0.0) {
        const std::int32_t scanRangeNm = settings.scanRangeNm;
        const std::int32_t dN =
            TruncateToInt32((lastLoadSample.latitude - sample.latitude) * kNmPerDegree);
        const std::int32_t dE = TruncateToInt32(
            ((lastLoadSample.longitude - sample.longitude) * settings.cosLatitude) * kNmPerDegree);
        if (StaysInside(dN, scanRangeNm) && StaysInside(dE, scanRangeNm)) {
            return;
        }
    }
    LoadLandmarkFile(DataPath(kCitiesFile).c_str(), cityList, settings, sample, *prompt_);
    sleeper_->Sleep(kPauseAfterFile);
    LoadLandmarkFile(DataPath(kMountainsFile).c_str(), mountainList, settings, sample, *prompt_);
    sleeper_->Sleep(kPauseAfterFile);
    LoadLandmarkFile(DataPath(kOthersFile).c_str(), otherList, settings, sample, *prompt_);
    sleeper_->Sleep(kPauseAfterFile);
    lastLoadSample = sample;
}

std::optional<Announcement> LandmarkCore::AnnounceNext(const FlightSample& sample,
                                                       const AnnouncerSettings& settings) {
    const std::uint32_t kindMask = settings.kindMask;
    for (std::int32_t attempt = 0; attempt < kPoiKindCount; ++attempt) {
        const std::int32_t kind = kindCursor;
        kindCursor = NextKind(kind);
        if (!IsEnabled(kindMask, kind)) {
            continue;
        }
        const KindPlan& plan = kKindPlans[kind];
        const PoiList& list = this->*plan.list;
        std::int32_t clock = 0;
        std::int32_t distanceNm = 0;
        const std::int32_t index =
            SelectLandmark(settings, list, sample, plan.largest, clock, distanceNm, *sleeper_);
        if (index >= 0) {
            const PoiRecord& landmark = list[static_cast<std::size_t>(index)];
            const auto poiKind = static_cast<PoiKind>(kind);
            return Announcement{poiKind,
                                FormatAnnouncement(poiKind, clock, distanceNm, landmark),
                                settings.displaySec,
                                clock,
                                distanceNm,
                                landmark};
        }
    }
    // Six failed tries bring the cursor back to where it started; it still moves on by one.
    kindCursor = NextKind(kindCursor);
    return std::nullopt;
}

void LandmarkCore::PublishRadar(const FlightSample& sample, const AnnouncerSettings& settings) {
    radar_.Publish(std::make_shared<const RadarSnapshot>(TakeRadarSnapshot(
        sample, settings.scanRangeNm, settings.frontOnly != 0, settings.cosLatitude,
        {cityList, mountainList, otherList}, lastAnnouncement_)));
}

std::string LandmarkCore::DataPath(const char* fileName) const {
    if (dataDirectory_.empty()) {
        return fileName;
    }
    return (std::filesystem::path(dataDirectory_) / fileName).string();
}
