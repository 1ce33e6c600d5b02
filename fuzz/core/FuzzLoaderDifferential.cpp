// Arbitrary bytes through the loader, every way of scanning lines the processor runs, and through
// the earlier, line-copying loader kept in tests/reference: both must keep the same records, field
// for field and bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/ByteSource.h"
#include "core/LandmarkLoader.h"
#include "tests/reference/ReferenceLoader.h"

using namespace lumeridan;

namespace {

bool SameRecord(const PoiRecord& a, const PoiRecord& b) {
    return a.name == b.name && a.value == b.value && a.region == b.region &&
           std::memcmp(&a.latitude, &b.latitude, sizeof a.latitude) == 0 &&
           std::memcmp(&a.longitude, &b.longitude, sizeof a.longitude) == 0;
}

// The first byte picks the aircraft's position, so that the window and the 180th meridian are
// met from several sides, and the window's edges fall on whole degrees and between them.
FlightSample PositionFor(std::uint8_t choice) {
    constexpr FlightSample kPositions[] = {{0.0, 0.0, 0.0, 0.0},      {1.0, 1.0, 0.0, 0.0},
                                           {0.0, 179.5, 0.0, 0.0},    {85.0, -179.5, 0.0, 0.0},
                                           {20.5, -170.25, 0.0, 0.0}, {-45.75, 100.5, 0.0, 0.0}};
    return kPositions[choice % std::size(kPositions)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FlightSample sample = PositionFor(size == 0 ? 0 : data[0]);
    AnnouncerSettings settings;
    settings.cosLatitude = std::cos(sample.latitude * 0.01745329);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MemoryByteSource forReference(bytes);
    PoiList expected;
    if (!ReferenceLoadLandmarks(forReference, expected, settings, sample)) {
        std::abort();
    }
    // Every way of scanning lines the processor runs.
    for (const LineScan scan : RunnableLineScans()) {
        MemoryByteSource forLoader(bytes);
        PoiList loaded;
        if (LoadLandmarksWithScan(scan, forLoader, loaded, settings, sample) !=
                LoadOutcome::Loaded ||
            loaded.size() != expected.size()) {
            std::abort();
        }
        for (std::size_t at = 0; at < loaded.size(); ++at) {
            if (!SameRecord(loaded[at], expected[at])) {
                std::abort();
            }
        }
    }
    return 0;
}
