#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeridan {

// What each outline of the map shows, in the order the map file numbers them.
enum class MapLayer : std::uint8_t { Coast, Lakes, Rivers, Urban, Borders };
constexpr std::size_t kMapLayerCount = 5;

// Lakes and urban areas are closed outlines to fill; the rest are lines.
constexpr bool IsArea(MapLayer layer) {
    return layer == MapLayer::Lakes || layer == MapLayer::Urban;
}

// A place of the map in thousandths of a degree.
struct MapPoint {
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
};
constexpr double kMapUnitsPerDegree = 1000.0;

struct MapPiece {
    MapLayer layer = MapLayer::Coast;
    std::span<const MapPoint> points;
};

// The world's coasts, lakes, rivers and towns as the radar draws them under its marks: read once
// from the map file, then found through a grid of one-degree cells. Immutable once read, so
// every snapshot may share it with the windows' threads.
class WorldMap {
  public:
    // Reads a map file's bytes. A damaged or cut file keeps the outlines before the damage; bytes
    // that are no map file give an empty map.
    static WorldMap Read(std::string_view bytes);

    // Every outline that may come within radiusNm of the place; each once, in file order.
    std::vector<MapPiece> Near(double latitude, double longitude, double radiusNm) const;

    std::size_t PieceCount() const { return pieces_.size(); }
    std::size_t PointCount() const { return points_.size(); }
    // What the map holds in memory, for the benchmark's account.
    std::size_t MemoryBytes() const;

  private:
    struct Piece {
        MapLayer layer;
        std::uint32_t first;
        std::uint32_t count;
    };
    void AddPiece(MapLayer layer, std::vector<MapPoint>& points);
    void BuildIndex();

    std::vector<MapPoint> points_;
    std::vector<Piece> pieces_;
    // The pieces of cell c are cellPieces_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellPieces_;
};

// The map file in the data directory, or nothing when there is none to read: the radar is then
// drawn without a map.
std::shared_ptr<const WorldMap> LoadWorldMap(const std::string& path);

constexpr const char* kMapFileName = "Lumeridan_Map.bin";

}  // namespace lumeridan
