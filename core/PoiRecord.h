#pragma once

#include <cstdint>
#include <vector>

#include "LandmarkText.h"
#include "LargeBlocks.h"

namespace lumeridan {

// One landmark, with the texts as the data file holds them (no change of character set).
struct PoiRecord {
    LandmarkText name;
    std::int32_t value = 0;  // population, height in metres, or the others file's own figure
    double latitude = 0.0;
    double longitude = 0.0;
    LandmarkText region;
};

// The landmarks of one data file that lay in the window around the aircraft, in file order.
using PoiList = std::vector<PoiRecord, LargeBlockAllocator<PoiRecord>>;

}  // namespace lumeridan
