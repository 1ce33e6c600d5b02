#include "RadarSnapshot.h"

#include <utility>

namespace lumeridan {

namespace {

bool IsAnnounced(LandmarkFamily family, const PoiRecord& record,
                 const std::optional<Announcement>& announcement) {
    if (!announcement || FamilyOf(announcement->kind) != family) {
        return false;
    }
    const PoiRecord& announced = announcement->landmark;
    return announced.name == record.name && announced.latitude == record.latitude &&
           announced.longitude == record.longitude && announced.value == record.value;
}

}  // namespace

LandmarkFamily FamilyOf(PoiKind kind) {
    // The kinds come in pairs per data file: largest or highest first, nearest second.
    return static_cast<LandmarkFamily>(static_cast<std::int32_t>(kind) / 2);
}

RadarSnapshot TakeRadarSnapshot(const FlightSample& sample, std::int32_t scanRangeNm,
                                bool frontOnly, double cosLatitude, const RadarLists& lists,
                                const std::optional<Announcement>& lastAnnouncement) {
    RadarSnapshot snapshot{sample, scanRangeNm, frontOnly, {}, lastAnnouncement, nullptr};
    const std::pair<LandmarkFamily, const PoiList*> families[] = {
        {LandmarkFamily::City, &lists.cities},
        {LandmarkFamily::Mountain, &lists.mountains},
        {LandmarkFamily::Other, &lists.others},
    };
    for (const auto& [family, list] : families) {
        for (const PoiRecord& record : *list) {
            const std::optional<LandmarkBearing> place =
                MeasureLandmark(scanRangeNm, cosLatitude, record, sample);
            if (place) {
                snapshot.landmarks.push_back(
                    {family, record, *place, IsAnnounced(family, record, lastAnnouncement)});
            }
        }
    }
    return snapshot;
}

void RadarFeed::Publish(std::shared_ptr<const RadarSnapshot> snapshot) {
    // The old snapshot is released outside the lock: a window still painting it keeps it alive,
    // and freeing a large one must not hold up the reader.
    std::shared_ptr<const RadarSnapshot> previous;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        previous = std::exchange(latest_, std::move(snapshot));
    }
}

std::shared_ptr<const RadarSnapshot> RadarFeed::Latest() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
}

bool RadarWatch::TakeNewer() {
    if (feed_ == nullptr) {
        return false;
    }
    std::shared_ptr<const RadarSnapshot> latest = feed_->Latest();
    if (latest == shown_) {
        return false;
    }
    shown_ = std::move(latest);
    return true;
}

}  // namespace lumeridan
