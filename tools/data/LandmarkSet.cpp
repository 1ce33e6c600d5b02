#include "tools/data/LandmarkSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string_view>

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
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{0, kNone});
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
    std::vector<std::uint32_t>& previous = previous_[kind];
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
    previous.push_back(last);
    last = static_cast<std::uint32_t>(list.size());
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

// The order of a stable sort of list by before, found on the positions alone: a landmark is moved
// once, not at every step of the sort.
template <typename Before>
std::vector<std::uint32_t> StableOrder(const LandmarkList& list, Before before) {
    std::vector<std::uint32_t> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(),
        [&list, &before](std::uint32_t a, std::uint32_t b) { return before(list[a], list[b]); });
    return order;
}

}  // namespace

void LandmarkSet::Sort() {
    for (std::size_t kind = 0; kind < lists_.size(); ++kind) {
        LandmarkList& list = lists_[kind];
        std::vector<std::uint32_t> order =
            static_cast<LandmarkKind>(kind) == LandmarkKind::Other
                ? StableOrder(list,
                              [](const Landmark& a, const Landmark& b) { return a.name < b.name; })
                : StableOrder(
                      list, [](const Landmark& a, const Landmark& b) { return a.value > b.value; });
        Permute(list, order);
        lastByHash_[kind].Clear();
        previous_[kind].clear();
    }
}
