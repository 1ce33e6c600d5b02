#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/data/Landmark.h"

// Two landmarks of one kind with the same name closer than this are one landmark told twice
// (a town listed as a place and as a seat, a summit in two sources).
constexpr double kMergeDistanceNm = 2.0;

// The distance between two positions in nautical miles, on a flat earth as the programs measure.
double FlatDistanceNm(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

// The landmarks of one import, one list per kind, duplicates merged as they come: of two, the one
// with the larger value stays.
class LandmarkSet {
  public:
    // Returns false when landmark merged into one already held.
    bool Add(Landmark&& landmark);

    const std::vector<Landmark>& Of(LandmarkKind kind) const {
        return lists_[static_cast<std::size_t>(kind)];
    }
    std::size_t Merged(LandmarkKind kind) const { return merged_[static_cast<std::size_t>(kind)]; }
    // Orders each list for its file: cities and mountains by value, largest first; others by
    // name.
    void Sort();

  private:
    std::array<std::vector<Landmark>, kLandmarkKinds> lists_;
    std::array<std::size_t, kLandmarkKinds> merged_{};
    // The landmarks of one name hash, chained: the last one added, and for each landmark the one
    // added before it with the same hash (kNone at the end). No name is copied.
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::array<std::unordered_map<std::size_t, std::uint32_t>, kLandmarkKinds> lastByHash_;
    std::array<std::vector<std::uint32_t>, kLandmarkKinds> previous_;
};
