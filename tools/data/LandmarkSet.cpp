#include "tools/data/LandmarkSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

bool LandmarkSet::Add(Landmark&& landmark) {
    const auto kind = static_cast<std::size_t>(landmark.kind);
    std::vector<Landmark>& list = lists_[kind];
    std::vector<std::uint32_t>& previous = previous_[kind];
    const auto last =
        lastByHash_[kind].try_emplace(std::hash<std::string_view>{}(landmark.name), kNone).first;
    for (std::uint32_t index = last->second; index != kNone; index = previous[index]) {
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
    previous.push_back(last->second);
    last->second = static_cast<std::uint32_t>(list.size());
    list.push_back(std::move(landmark));
    return true;
}

void LandmarkSet::Sort() {
    for (std::size_t kind = 0; kind < lists_.size(); ++kind) {
        std::vector<Landmark>& list = lists_[kind];
        if (static_cast<LandmarkKind>(kind) == LandmarkKind::Other) {
            std::stable_sort(list.begin(), list.end(),
                             [](const Landmark& a, const Landmark& b) { return a.name < b.name; });
        } else {
            std::stable_sort(list.begin(), list.end(), [](const Landmark& a, const Landmark& b) {
                return a.value > b.value;
            });
        }
        lastByHash_[kind].clear();
        previous_[kind].clear();
    }
}
