// Arbitrary bytes as a map file: whatever is kept lies on the globe and is found again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/WorldMap.h"

using namespace lumeridan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorldMap map =
        WorldMap::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t points = 0;
    for (const MapPiece& piece : map.Near(0.0, 0.0, 20000.0)) {
        if (piece.points.size() < 2 || static_cast<std::size_t>(piece.layer) >= kMapLayerCount) {
            std::abort();
        }
        for (const MapPoint& point : piece.points) {
            if (point.latitude < -90000 || point.latitude > 90000 || point.longitude < -180000 ||
                point.longitude > 180000) {
                std::abort();
            }
        }
        points += piece.points.size();
    }
    if (points != map.PointCount()) {
        std::abort();
    }
    // Near the first point read, every piece that holds it must be found.
    if (map.PointCount() > 0) {
        const MapPiece first = map.Near(0.0, 0.0, 20000.0).front();
        const double latitude = first.points[0].latitude / kMapUnitsPerDegree;
        const double longitude = first.points[0].longitude / kMapUnitsPerDegree;
        bool found = false;
        for (const MapPiece& piece : map.Near(latitude, longitude, 1.0)) {
            found |= piece.points.data() == first.points.data();
        }
        if (!found) {
            std::abort();
        }
    }
    return 0;
}
