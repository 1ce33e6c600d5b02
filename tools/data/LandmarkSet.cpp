#include "tools/data/LandmarkSet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>

namespace lumeridan {

double FlatDistanceNm(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    const double cosLatitude = std::cos((latitudeA + latitudeB) / 2.0 * 0.01745329);
    double longitudeDifference = std::fabs(longitudeA - longitudeB);
    if (longitudeDifference > 180.0) {
        longitudeDifference = 360.0 - longitudeDifference;
    }
    const double north = (latitudeA - latitudeB) * 60.0;
    const double east = longitudeDifference * cosLatitude * 60.0;
    return std::sqrt(north * north + east * east);
}

std::size_t GrownCapacity(std::size_t capacity, std::size_t size) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    if (capacity < 1024) {
        return std::max<std::size_t>(16, 2 * capacity);
    }
    return std::max(2 * capacity, kLargePage / size);
}

template <typename List>
void MakeRoomForOne(List& list) {
    if (list.size() == list.capacity()) {
        list.reserve(GrownCapacity(list.capacity(), sizeof(typename List::value_type)));
    }
}

std::uint32_t& LastByHash::LastOf(std::size_t hash) {
    // At most three quarters full, so that a probe ends soon.
    if ((used_ + 1) * 4 > slots_.size() * 3) {
        Grow();
    }
    const auto tag = static_cast<std::uint32_t>(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.last == kNone) {
            slot.hash = tag;
            ++used_;
            return slot.last;
        }
        if (slot.hash == tag) {
            return slot.last;
        }
    }
}

void LastByHash::Grow() {
    std::vector<Slot, LargeBlockAllocator<Slot>> old = std::move(slots_);
    // A power of two, as the probes wrap with a mask.
    slots_.assign(std::bit_ceil(GrownCapacity(old.size(), sizeof(Slot))), Slot{0, kNone});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.last != kNone) {
            std::size_t at = slot.hash & mask;
            while (slots_[at].last != kNone) {
                at = (at + 1) & mask;
            }
            slots_[at] = slot;
        }
    }
}

void LastByHash::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
}

bool LandmarkSet::Add(Landmark&& landmark) {
    const auto kind = static_cast<std::size_t>(landmark.kind);
    LandmarkList& list = lists_[kind];
    auto& previous = previous_[kind];
    std::uint32_t& last = lastByHash_[kind].LastOf(std::hash<std::string_view>{}(landmark.name));
    for (std::uint32_t index = last; index != LastByHash::kNone; index = previous[index]) {
        Landmark& held = list[index];
        if (held.name == landmark.name &&
            FlatDistanceNm(held.latitude, held.longitude, landmark.latitude, landmark.longitude) <
                kMergeDistanceNm) {
            if (landmark.value > held.value) {
                held = std::move(landmark);
            }
            ++merged_[kind];
            return false;
        }
    }
    MakeRoomForOne(previous);
    previous.push_back(last);
    last = static_cast<std::uint32_t>(list.size());
    MakeRoomForOne(list);
    list.push_back(std::move(landmark));
    return true;
}

namespace {

// Puts list in order: the landmark at order[i] moves to i, each once, without a second list.
// order is used up.
void Permute(LandmarkList& list, std::vector<std::uint32_t>& order) {
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;  // in place, or moved with an earlier cycle
        }
        Landmark held = std::move(list[start]);
        std::uint32_t at = start;
        while (order[at] != start) {
            const std::uint32_t from = order[at];
            list[at] = std::move(list[from]);
            order[at] = at;
            at = from;
        }
        list[at] = std::move(held);
        order[at] = at;
    }
}

// The order of the list by value, largest first, landmarks of one value in the order they came:
// one key each of the value and the position, sorted without going back to the landmarks.
std::vector<std::uint32_t> ValueOrder(const LandmarkList& list) {
    std::vector<std::uint64_t> keys(list.size());
    for (std::size_t at = 0; at < list.size(); ++at) {
        const auto fromLargest = static_cast<std::uint32_t>(
            std::int64_t{std::numeric_limits<std::int32_t>::max()} - list[at].value);
        keys[at] = std::uint64_t{fromLargest} << 32 | at;
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint32_t> order(keys.size());
    std::transform(keys.begin(), keys.end(), order.begin(),
                   [](std::uint64_t key) { return static_cast<std::uint32_t>(key); });
    return order;
}

// The order of the list by name, landmarks of one name in the order they came.
std::vector<std::uint32_t> NameOrder(const LandmarkList& list) {
    std::vector<std::uint32_t> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&list](std::uint32_t a, std::uint32_t b) {
        return list[a].name < list[b].name;
    });
    return order;
}

}  // namespace

void LandmarkSet::Sort() {
    for (std::size_t kind = 0; kind < lists_.size(); ++kind) {
        LandmarkList& list = lists_[kind];
        // Each landmark is moved once, to its place, not at every step of a sort.
        std::vector<std::uint32_t> order = static_cast<LandmarkKind>(kind) == LandmarkKind::Other
                                               ? NameOrder(list)
                                               : ValueOrder(list);
        Permute(list, order);
        lastByHash_[kind].Clear();
        previous_[kind].clear();
    }
}

}  // namespace lumeridan
