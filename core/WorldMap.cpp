#include "WorldMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "DataFileSource.h"

namespace lumeridan {

namespace {

constexpr std::string_view kMagic{"LUMMAP1\n"};
constexpr std::int32_t kRows = 180;  // one-degree cells, south to north
constexpr std::int32_t kColumns = 360;
constexpr std::int64_t kMaxLatitude = 90 * 1000;
constexpr std::int64_t kMaxLongitude = 180 * 1000;
// Far more than the bundled file's few megabytes: a larger file is no map file.
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr double kNmPerDegree = 60.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Reads the map file's numbers; every read fails past the end instead of reading on.
class MapBytes {
  public:
    explicit MapBytes(std::string_view bytes) : rest_(bytes) {}

    bool Skip(std::string_view expected) {
        if (rest_.substr(0, expected.size()) != expected) {
            return false;
        }
        rest_.remove_prefix(expected.size());
        return true;
    }
    std::optional<std::uint32_t> Word() {
        if (rest_.size() < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        }
        rest_.remove_prefix(4);
        return value;
    }
    std::optional<std::uint8_t> Byte() {
        if (rest_.empty()) {
            return std::nullopt;
        }
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }
    // At most five bytes of seven bits: anything longer is damage.
    std::optional<std::uint32_t> Varint() {
        std::uint64_t value = 0;
        for (std::uint32_t shift = 0; shift < 35; shift += 7) {
            const std::optional<std::uint8_t> byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value |= static_cast<std::uint64_t>(*byte & 0x7Fu) << shift;
            if ((*byte & 0x80u) == 0) {
                if (value > UINT32_MAX) {
                    return std::nullopt;
                }
                return static_cast<std::uint32_t>(value);
            }
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> Signed() {
        const std::optional<std::uint32_t> zigzag = Varint();
        if (!zigzag) {
            return std::nullopt;
        }
        const std::int64_t half = *zigzag >> 1;
        return (*zigzag & 1u) != 0 ? -half - 1 : half;
    }
    std::size_t Left() const { return rest_.size(); }

  private:
    std::string_view rest_;
};

// One piece's points, or nothing when they run out of the file or off the globe.
std::optional<std::vector<MapPoint>> ReadPoints(MapBytes& bytes, std::uint32_t count) {
    // Two bytes at least per point: a count beyond that is damage, not a reason to allocate.
    if (count < 2 || count > bytes.Left() / 2) {
        return std::nullopt;
    }
    std::vector<MapPoint> points;
    points.reserve(count);
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<std::int64_t> dLatitude = bytes.Signed();
        const std::optional<std::int64_t> dLongitude = bytes.Signed();
        if (!dLatitude || !dLongitude) {
            return std::nullopt;
        }
        latitude += *dLatitude;
        longitude += *dLongitude;
        if (std::abs(latitude) > kMaxLatitude || std::abs(longitude) > kMaxLongitude) {
            return std::nullopt;
        }
        points.push_back(
            {static_cast<std::int32_t>(latitude), static_cast<std::int32_t>(longitude)});
    }
    return points;
}

std::int32_t Row(double latitude) {
    return std::clamp(static_cast<std::int32_t>(std::floor(latitude + 90.0)), 0, kRows - 1);
}

// Any longitude, wrapped onto the grid's columns.
std::int32_t Column(double longitude) {
    const auto column = static_cast<std::int64_t>(std::floor(longitude + 180.0));
    return static_cast<std::int32_t>(((column % kColumns) + kColumns) % kColumns);
}

struct CellSpan {
    std::int32_t firstRow;
    std::int32_t lastRow;
    std::int32_t firstColumn;
    std::int32_t columns;  // from firstColumn eastwards, wrapping at the date line
};

template <typename Visit>
void ForEachCell(const CellSpan& span, Visit visit) {
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        for (std::int32_t step = 0; step < span.columns; ++step) {
            visit(static_cast<std::size_t>(row * kColumns + (span.firstColumn + step) % kColumns));
        }
    }
}

CellSpan SpanOf(std::span<const MapPoint> points) {
    const auto [south, north] = std::minmax_element(
        points.begin(), points.end(),
        [](const MapPoint& a, const MapPoint& b) { return a.latitude < b.latitude; });
    const auto [west, east] = std::minmax_element(
        points.begin(), points.end(),
        [](const MapPoint& a, const MapPoint& b) { return a.longitude < b.longitude; });
    // A piece's longitudes are read within the globe: its cells run west to east, no wrapping.
    const auto column = [](std::int32_t longitude) {
        return std::clamp(
            static_cast<std::int32_t>(std::floor(longitude / kMapUnitsPerDegree)) + 180, 0,
            kColumns - 1);
    };
    const std::int32_t firstColumn = column(west->longitude);
    return {Row(south->latitude / kMapUnitsPerDegree), Row(north->latitude / kMapUnitsPerDegree),
            firstColumn, column(east->longitude) - firstColumn + 1};
}

}  // namespace

WorldMap WorldMap::Read(std::string_view bytes) {
    WorldMap map;
    MapBytes reader(bytes);
    if (!reader.Skip(kMagic)) {
        return map;
    }
    const std::optional<std::uint32_t> pieces = reader.Word();
    for (std::uint32_t piece = 0; pieces && piece < *pieces; ++piece) {
        const std::optional<std::uint8_t> layer = reader.Byte();
        const std::optional<std::uint32_t> count = reader.Varint();
        if (!layer || *layer >= kMapLayerCount || !count) {
            break;
        }
        std::optional<std::vector<MapPoint>> points = ReadPoints(reader, *count);
        if (!points) {
            break;
        }
        map.AddPiece(static_cast<MapLayer>(*layer), *points);
    }
    map.points_.shrink_to_fit();
    map.pieces_.shrink_to_fit();
    map.BuildIndex();
    return map;
}

void WorldMap::AddPiece(MapLayer layer, std::vector<MapPoint>& points) {
    pieces_.push_back({layer, static_cast<std::uint32_t>(points_.size()),
                       static_cast<std::uint32_t>(points.size())});
    points_.insert(points_.end(), points.begin(), points.end());
}

void WorldMap::BuildIndex() {
    const std::size_t cells = static_cast<std::size_t>(kRows) * kColumns;
    std::vector<CellSpan> spans;
    spans.reserve(pieces_.size());
    cellStart_.assign(cells + 1, 0);
    for (const Piece& piece : pieces_) {
        spans.push_back(SpanOf({points_.data() + piece.first, piece.count}));
        ForEachCell(spans.back(), [this](std::size_t cell) { ++cellStart_[cell + 1]; });
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        cellStart_[cell + 1] += cellStart_[cell];
    }
    cellPieces_.resize(cellStart_.back());
    std::vector<std::uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t piece = 0; piece < pieces_.size(); ++piece) {
        ForEachCell(spans[piece], [this, &filled, piece](std::size_t cell) {
            cellPieces_[filled[cell]++] = piece;
        });
    }
}

std::vector<MapPiece> WorldMap::Near(double latitude, double longitude, double radiusNm) const {
    if (pieces_.empty() || !std::isfinite(latitude) || !std::isfinite(longitude) ||
        !(radiusNm >= 0.0)) {
        return {};
    }
    const double latitudeSpan = radiusNm / kNmPerDegree;
    // The widest the circle is, at its edge nearer the pole; every column near a pole.
    const double cosLatitude =
        std::cos(std::min(std::fabs(latitude) + latitudeSpan, 90.0) * kRadiansPerDegree);
    const double longitudeSpan =
        cosLatitude * 180.0 > latitudeSpan ? latitudeSpan / cosLatitude : 180.0;
    CellSpan span{Row(latitude - latitudeSpan), Row(latitude + latitudeSpan), 0, kColumns};
    if (longitudeSpan < 180.0) {
        span.firstColumn = Column(longitude - longitudeSpan);
        span.columns =
            (Column(longitude + longitudeSpan) - span.firstColumn + kColumns) % kColumns + 1;
    }
    std::vector<std::uint32_t> found;
    ForEachCell(span, [this, &found](std::size_t cell) {
        found.insert(found.end(), cellPieces_.begin() + cellStart_[cell],
                     cellPieces_.begin() + cellStart_[cell + 1]);
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<MapPiece> near;
    near.reserve(found.size());
    for (std::uint32_t index : found) {
        const Piece& piece = pieces_[index];
        near.push_back({piece.layer, {points_.data() + piece.first, piece.count}});
    }
    return near;
}

std::size_t WorldMap::MemoryBytes() const {
    return points_.capacity() * sizeof(MapPoint) + pieces_.capacity() * sizeof(Piece) +
           (cellStart_.capacity() + cellPieces_.capacity()) * sizeof(std::uint32_t);
}

std::shared_ptr<const WorldMap> LoadWorldMap(const std::string& path) {
    const std::unique_ptr<ByteSource> source = OpenDataFile(path);
    if (!source) {
        return nullptr;
    }
    std::string bytes;
    char block[1 << 16];
    while (bytes.size() <= kMaxFileBytes) {
        const std::optional<std::size_t> count = source->Read(block, sizeof block);
        if (!count || *count == 0) {
            break;
        }
        bytes.append(block, *count);
    }
    auto map = std::make_shared<WorldMap>(WorldMap::Read(bytes));
    if (map->PieceCount() == 0) {
        return nullptr;
    }
    return map;
}

}  // namespace lumeridan
