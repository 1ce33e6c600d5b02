#include "LandmarkCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Announcer.h"
#include "DataFileSource.h"
#include "LandmarkLoader.h"
#include "LandmarkSelection.h"
#include "Longitude.h"
#include "Truncation.h"

namespace lumeridan {

namespace {

constexpr double kRadiansPerDegree = 0.01745329;
constexpr double kNmPerDegree = 60.0;
// The loader keeps landmarks within 10 degrees, 600 NM, of the load point.
constexpr std::int64_t kLoadedReachNm = 600;
constexpr auto kPauseAfterFile = std::chrono::milliseconds(100);

struct DataFile {
    const char* name;
    PoiList LandmarkCore::*list;
};

constexpr DataFile kDataFiles[] = {
    {"Lumeridan_Cities.csv", &LandmarkCore::cityList},
    {"Lumeridan_Mountains.csv", &LandmarkCore::mountainList},
    {"Lumeridan_Others.csv", &LandmarkCore::otherList},
};

// A link may hand over a sample with NaN or an infinity in it, or a position off the globe; such a
// sample has no position to announce from and must not become the load point. The range
// comparisons are false for NaN and fail for an infinity, so they keep those out too.
bool IsFinite(const FlightSample& sample) {
    return std::fabs(sample.latitude) <= 90.0 && std::fabs(sample.longitude) <= 180.0 &&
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

std::string PathIn(const std::string& directory, const char* fileName) {
    if (directory.empty()) {
        return fileName;
    }
    return (std::filesystem::path(directory) / fileName).string();
}

// Whether a line of the file at path is read as a landmark, as the loader reads it: any line
// that is neither empty nor a comment. Read only up to the first such line, so a good file costs
// one block.
bool HoldsALandmark(const std::string& path) {
    const std::unique_ptr<ByteSource> source = OpenDataFile(path);
    if (!source) {
        return true;  // the loader will say what is wrong with it
    }
    enum class At { LineStart, CarriageReturn, RestOfComment } at = At::LineStart;
    char block[4096];
    std::size_t skip = 0;
    const char* const kByteOrderMark = "\xEF\xBB\xBF";
    bool first = true;
    while (const std::optional<std::size_t> count = source->Read(block, sizeof block)) {
        if (*count == 0) {
            break;
        }
        if (first && *count >= 3 && std::memcmp(block, kByteOrderMark, 3) == 0) {
            skip = 3;
        }
        first = false;
        for (std::size_t i = skip; i < *count; ++i) {
            const char c = block[i];
            if (c == '\n') {
                at = At::LineStart;
            } else if (at == At::RestOfComment) {
                continue;
            } else if (at == At::LineStart && c == '#') {
                at = At::RestOfComment;
            } else if (at == At::LineStart && c == '\r') {
                at = At::CarriageReturn;
            } else {
                return true;
            }
        }
        skip = 0;
    }
    return false;
}

}  // namespace

LandmarkCore::LandmarkCore() : sleeper_(&RealSleeper()), prompt_(&CancellingPrompt()) {
    // Negative: no reload pass has run yet, so the first processed sample loads the files even
    // at latitude 0, longitude 0.
    lastLoadSample.altitudeFt = -1.0;
}

std::optional<Announcement> LandmarkCore::ProcessSample(const FlightSample& sample,
                                                        AnnouncerSettings& settings,
                                                        std::stop_token stop) {
    // Before the altitude test: a new flight that starts on the ground still counts as a jump.
    if (IsFinite(sample)) {
        fresh_.Follow(sample);
    }
    if (TruncateToInt32(sample.altitudeFt) < settings.suppressBelowFt) {
        return std::nullopt;
    }
    if (!IsFinite(sample)) {
        return std::nullopt;
    }
    settings.cosLatitude = std::cos(sample.latitude * kRadiansPerDegree);
    RefreshLandmarks(sample, settings, stop);
    std::optional<Announcement> announcement = AnnounceNext(sample, settings, stop);
    if (announcement) {
        lastAnnouncement_ = announcement;
    }
    if (radarShown_) {
        PublishRadar(sample, settings);
    }
    return announcement;
}

std::string LandmarkCore::Silence(const FlightSample& sample, const AnnouncerSettings& settings) {
    if (TruncateToInt32(sample.altitudeFt) < settings.suppressBelowFt) {
        return "Below " + std::to_string(settings.suppressBelowFt) + " ft";
    }
    for (std::int32_t kind = 0; kind < kPoiKindCount; ++kind) {
        if (IsEnabled(settings.kindMask, kind)) {
            return "Nothing new in range";
        }
    }
    return "No announcement enabled";
}

void LandmarkCore::RefreshLandmarks(const FlightSample& sample, const AnnouncerSettings& settings,
                                    std::stop_token stop) {
    if (lastLoadSample.altitudeFt >= 0.0) {
        const std::int32_t scanRangeNm = settings.scanRangeNm;
        const std::int32_t dN =
            TruncateToInt32((lastLoadSample.latitude - sample.latitude) * kNmPerDegree);
        const std::int32_t dE =
            TruncateToInt32((LongitudeDifference(lastLoadSample.longitude, sample.longitude) *
                             settings.cosLatitude) *
                            kNmPerDegree);
        if (StaysInside(dN, scanRangeNm) && StaysInside(dE, scanRangeNm)) {
            return;
        }
    }
    for (std::size_t at = 0; at < std::size(kDataFiles); ++at) {
        const DataFile& file = kDataFiles[at];
        const DataChoice choice = DataPath(file.name);
        TellDataChoice(at, choice);
        // A stopped pass keeps the earlier load point, so the next run reloads what is stale.
        if (LoadLandmarkFile(choice.path.c_str(), this->*file.list, settings, sample, *prompt_,
                             stop) == LoadOutcome::Stopped) {
            return;
        }
        sleeper_->SleepUnlessStopped(kPauseAfterFile, stop);
    }
    lastLoadSample = sample;
}

std::optional<Announcement> LandmarkCore::AnnounceNext(const FlightSample& sample,
                                                       const AnnouncerSettings& settings,
                                                       std::stop_token stop) {
    StopBoundSleeper pauses(*sleeper_, std::move(stop));
    const std::uint32_t kindMask = settings.kindMask;
    const std::chrono::minutes freshFor(std::max<std::int32_t>(settings.freshMinutes, 0));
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
            SelectLandmark(settings, list, sample, plan.largest, clock, distanceNm, pauses);
        if (index >= 0) {
            const PoiRecord& landmark = list[static_cast<std::size_t>(index)];
            const auto poiKind = static_cast<PoiKind>(kind);
            // The kind's own choice or nothing: a runner-up would not be what the label says.
            if (freshFor.count() > 0) {
                if (!fresh_.IsFresh(poiKind, landmark, freshFor)) {
                    continue;
                }
                fresh_.Remember(poiKind, landmark, freshFor);
            }
            Announcement made{poiKind,
                              {},
                              settings.displaySec,
                              clock,
                              distanceNm,
                              landmark,
                              sample,
                              ExactDistanceNm(settings.cosLatitude, landmark, sample),
                              settings.wording};
            made.text = ShownLine(made);
            return made;
        }
    }
    // Six failed tries bring the cursor back to where it started; it still moves on by one.
    kindCursor = NextKind(kindCursor);
    return std::nullopt;
}

void LandmarkCore::PublishRadar(const FlightSample& sample, const AnnouncerSettings& settings) {
    // The map is read once, where the first landmark file was looked for; without one the radar
    // is drawn bare.
    if (!mapLooked_) {
        mapLooked_ = true;
        map_ = LoadWorldMap(DataPath(kMapFileName).path);
    }
    RadarSnapshot snapshot = TakeRadarSnapshot(
        sample, settings.scanRangeNm, settings.frontOnly != 0, settings.cosLatitude,
        {cityList, mountainList, otherList}, lastAnnouncement_);
    snapshot.map = map_;
    radar_.Publish(std::make_shared<const RadarSnapshot>(std::move(snapshot)));
}

LandmarkCore::DataChoice LandmarkCore::DataPath(const char* fileName) const {
    if (!dataDirectory_.empty()) {
        return {PathIn(dataDirectory_, fileName)};
    }
    // Found is what the loader can open: a directory of that name does not count.
    for (const std::string& directory : searchDirectories_) {
        std::string path = PathIn(directory, fileName);
        if (OpenDataFile(path)) {
            return {std::move(path), true, &directory == &searchDirectories_.front()};
        }
    }
    return {fileName, searchDirectories_.empty(), true};
}

void LandmarkCore::TellDataChoice(std::size_t file, const DataChoice& choice) {
    if (!dataNotice_ || toldPaths_[file] == choice.path) {
        return;
    }
    toldPaths_[file] = choice.path;
    const char* name = kDataFiles[file].name;
    if (!choice.found) {
        std::string places;
        for (const std::string& directory : searchDirectories_) {
            places += (places.empty() ? "" : ", ") +
                      (directory.empty() ? std::string("the working directory") : directory);
        }
        dataNotice_(std::string(name) + " found in none of: " + places);
        return;
    }
    const bool empty = !HoldsALandmark(choice.path);
    if (everyLoad_ || empty || !choice.firstPlace) {
        dataNotice_(std::string(name) + ": reading " + choice.path +
                    (empty ? " (it holds no landmark)" : ""));
    }
}

}  // namespace lumeridan
