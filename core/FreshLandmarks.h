#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "Announcer.h"
#include "FlightSample.h"
#include "PoiRecord.h"

namespace lumeridan {

// The landmarks announced lately, so that a pilot flying past a city for half an hour is not told
// about it every period. A landmark is the same one when its kind, name, region and position all
// match: two towns of one name are two landmarks, and one city may still be both the largest and
// the nearest. Belongs to the link worker's thread, like the rest of the core's state.
class FreshLandmarks {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Kept at most. Beyond it the oldest go first: a very short period under a long window then
    // repeats a landmark sooner, rather than memory growing through a long flight.
    static constexpr std::size_t kCapacity = 4096;

    explicit FreshLandmarks(Clock clock = [] { return std::chrono::steady_clock::now(); });

    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Whether landmark has not been announced as kind within the last window.
    bool IsFresh(PoiKind kind, const PoiRecord& landmark, std::chrono::minutes window) const;
    // landmark was announced as kind just now; drops what window no longer covers.
    void Remember(PoiKind kind, const PoiRecord& landmark, std::chrono::minutes window);
    // Everything is new again.
    void Forget();
    // Forgets when the aircraft has jumped since the previous sample: a new flight, a move on
    // the map or a replay that starts over make the old surroundings meaningless.
    void Follow(const FlightSample& sample);

    std::size_t Size() const { return announced_.size(); }

  private:
    struct Entry {
        PoiKind kind;
        std::string name;
        std::string region;
        double latitude;
        double longitude;
        std::chrono::steady_clock::time_point when;
    };

    static bool Same(const Entry& entry, PoiKind kind, const PoiRecord& landmark);

    Clock clock_;
    std::deque<Entry> announced_;  // oldest first
    std::optional<FlightSample> lastSample_;
    std::chrono::steady_clock::time_point lastSampleTime_{};
};

}  // namespace lumeridan
