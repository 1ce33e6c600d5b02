#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LargeBlocks.h"
#include "tools/data/Landmark.h"

namespace lumeridan {

// Two landmarks of one kind with the same name closer than this are one landmark told twice
// (a town listed as a place and as a seat, a summit in two sources).
constexpr double kMergeDistanceNm = 2.0;

// The distance between two positions in nautical miles, on a flat earth as the programs measure.
double FlatDistanceNm(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

// The landmarks of one kind. An import of a whole dump keeps a few hundred thousand: the list lies
// where the system can back it with large pages, so that filling it costs a few page faults
// instead of thousands.
using LandmarkList = std::vector<Landmark, LargeBlockAllocator<Landmark>>;

// The capacity a list of elements of size bytes takes when it is full. A list that has outgrown a
// thousand elements is likely to grow to many more: it moves straight to a block of large pages.
std::size_t GrownCapacity(std::size_t capacity, std::size_t size);

// For each name hash, the last landmark added whose name has it, by its position in its list. A
// table probed in place, one small slot a hash: a whole dump's landmarks outgrow the processor's
// caches, and a chained hash map would cost a cache miss for each of its links.
class LastByHash {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    // The last landmark of the hash; kNone when there is none yet, and the caller stores the one
    // it adds there. Hashes that share their low 32 bits share a slot: their chains mix, which
    // only costs the name comparisons that tell them apart.
    std::uint32_t& LastOf(std::size_t hash);
    void Clear();

  private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t last;
    };
    void Grow();

    std::vector<Slot, LargeBlockAllocator<Slot>> slots_;
    std::size_t used_ = 0;
};

// The landmarks of one import, one list per kind, duplicates merged as they come: of two, the one
// with the larger value stays.
class LandmarkSet {
  public:
    // Returns false when landmark merged into one already held.
    bool Add(Landmark&& landmark);

    const LandmarkList& Of(LandmarkKind kind) const {
        return lists_[static_cast<std::size_t>(kind)];
    }
    // The landmarks of every kind.
    std::size_t Count() const { return lists_[0].size() + lists_[1].size() + lists_[2].size(); }
    std::size_t Merged(LandmarkKind kind) const { return merged_[static_cast<std::size_t>(kind)]; }
    // Orders each list for its file: cities and mountains by value, largest first; others by
    // name.
    void Sort();

  private:
    std::array<LandmarkList, kLandmarkKinds> lists_;
    std::array<std::size_t, kLandmarkKinds> merged_{};
    // The landmarks of one name hash, chained: the last one added, and for each landmark the one
    // added before it with the same hash (kNone at the end). No name is copied.
    std::array<LastByHash, kLandmarkKinds> lastByHash_;
    std::array<std::vector<std::uint32_t, LargeBlockAllocator<std::uint32_t>>, kLandmarkKinds>
        previous_;
};

}  // namespace lumeridan
