#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Announcer.h"
#include "FlightSample.h"
#include "LandmarkSelection.h"
#include "PoiRecord.h"
#include "WorldMap.h"

namespace lumeridan {

// Which data file a landmark came from; it decides how the radar draws it.
enum class LandmarkFamily { City, Mountain, Other };

LandmarkFamily FamilyOf(PoiKind kind);

struct RadarLandmark {
    LandmarkFamily family = LandmarkFamily::Other;
    PoiRecord record;
    LandmarkBearing place;
    bool announced = false;  // the landmark of the last announcement
};

// What the aircraft had around it after one processed sample: immutable once published, so the
// window may read it on its own thread while the worker goes on (and reloads the lists).
struct RadarSnapshot {
    FlightSample position;
    std::int32_t scanRangeNm = 0;
    bool frontOnly = false;
    std::vector<RadarLandmark> landmarks;  // every landmark of the lists within the scan range
    std::optional<Announcement> lastAnnouncement;
    std::shared_ptr<const WorldMap> map;  // drawn under the landmarks; none without a map file
};

// The three lists a snapshot is taken from, in family order.
struct RadarLists {
    const PoiList& cities;
    const PoiList& mountains;
    const PoiList& others;
};

RadarSnapshot TakeRadarSnapshot(const FlightSample& sample, std::int32_t scanRangeNm,
                                bool frontOnly, double cosLatitude, const RadarLists& lists,
                                const std::optional<Announcement>& lastAnnouncement);

// Hands the newest snapshot from the worker to the window. Both sides hold the lock only to
// swap or copy a pointer, so the worker never waits on a paint.
class RadarFeed {
  public:
    void Publish(std::shared_ptr<const RadarSnapshot> snapshot);
    // Nothing until the first sample has been processed.
    std::shared_ptr<const RadarSnapshot> Latest() const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const RadarSnapshot> latest_;
};

// A window's side of a feed: the snapshot on show, replaced when the feed holds a newer one.
class RadarWatch {
  public:
    void Watch(const RadarFeed& feed) { feed_ = &feed; }
    // True when a newer snapshot was taken, so the window must be painted again.
    bool TakeNewer();
    // Nothing before the first processed sample.
    const RadarSnapshot* Shown() const { return shown_.get(); }

  private:
    const RadarFeed* feed_ = nullptr;
    std::shared_ptr<const RadarSnapshot> shown_;
};

}  // namespace lumeridan
