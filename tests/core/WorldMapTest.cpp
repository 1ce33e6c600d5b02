#include "core/WorldMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace lumeridan;

namespace {

// Map files written as the map tool writes them.
class MapFile {
  public:
    MapFile& Piece(MapLayer layer, const std::vector<std::pair<double, double>>& places) {
        body_ += static_cast<char>(layer);
        Varint(static_cast<std::uint32_t>(places.size()));
        std::int64_t latitude = 0;
        std::int64_t longitude = 0;
        for (const auto& [lat, lon] : places) {
            const auto qLat = static_cast<std::int64_t>(std::llround(lat * 1000.0));
            const auto qLon = static_cast<std::int64_t>(std::llround(lon * 1000.0));
            Signed(qLat - latitude);
            Signed(qLon - longitude);
            latitude = qLat;
            longitude = qLon;
        }
        ++pieces_;
        return *this;
    }
    std::string Bytes() const {
        std::string out = "LUMMAP1\n";
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((pieces_ >> (8 * i)) & 0xFFu);
        }
        return out + body_;
    }
    // A piece as raw bytes, damaged as a test wants it.
    MapFile& Raw(std::string_view bytes) {
        body_ += bytes;
        ++pieces_;
        return *this;
    }

  private:
    void Varint(std::uint32_t value) {
        while (value >= 0x80) {
            body_ += static_cast<char>((value & 0x7F) | 0x80);
            value >>= 7;
        }
        body_ += static_cast<char>(value);
    }
    void Signed(std::int64_t value) {
        Varint(static_cast<std::uint32_t>(value >= 0 ? value << 1 : ((-value) << 1) - 1));
    }

    std::string body_;
    std::uint32_t pieces_ = 0;
};

MapFile ThreePieces() {
    MapFile file;
    file.Piece(MapLayer::Coast, {{51.5, 0.5}, {51.6, 0.9}, {51.4, 1.2}})
        .Piece(MapLayer::Lakes, {{46.4, 6.2}, {46.5, 6.6}, {46.3, 6.8}, {46.2, 6.5}})
        .Piece(MapLayer::Rivers, {{-16.0, 179.8}, {-16.1, -179.9}});
    return file;
}

TEST(WorldMapTest, FindsEachPieceNearItsPlaceOnlyAndKeepsItsPoints) {
    const WorldMap map = WorldMap::Read(ThreePieces().Bytes());
    ASSERT_EQ(map.PieceCount(), 3u);
    EXPECT_EQ(map.PointCount(), 9u);
    const std::vector<MapPiece> thames = map.Near(51.5, 0.0, 50.0);
    ASSERT_EQ(thames.size(), 1u);
    EXPECT_EQ(thames[0].layer, MapLayer::Coast);
    ASSERT_EQ(thames[0].points.size(), 3u);
    EXPECT_EQ(thames[0].points[1].latitude, 51600);
    EXPECT_EQ(thames[0].points[1].longitude, 900);
    const std::vector<MapPiece> geneva = map.Near(46.2, 6.1, 20.0);
    ASSERT_EQ(geneva.size(), 1u);
    EXPECT_EQ(geneva[0].layer, MapLayer::Lakes);
    EXPECT_TRUE(map.Near(40.0, -100.0, 500.0).empty());
}

TEST(WorldMapTest, APieceAcrossTheDateLineIsFoundFromEitherSide) {
    const WorldMap map = WorldMap::Read(ThreePieces().Bytes());
    for (double longitude : {179.5, -179.5, 180.0, -180.0}) {
        const std::vector<MapPiece> near = map.Near(-16.0, longitude, 30.0);
        ASSERT_EQ(near.size(), 1u) << longitude;
        EXPECT_EQ(near[0].layer, MapLayer::Rivers) << longitude;
    }
}

TEST(WorldMapTest, ThePolesAndAHugeRangeFindEveryPieceOnce) {
    const WorldMap map = WorldMap::Read(ThreePieces().Bytes());
    EXPECT_EQ(map.Near(0.0, 0.0, 20000.0).size(), 3u);
    EXPECT_EQ(map.Near(89.9, 0.0, 2500.0).size(), 1u);  // the Thames 2,310 NM away, Geneva 2,616
    EXPECT_TRUE(map.Near(0.0, 0.0, -1.0).empty());
    EXPECT_TRUE(map.Near(std::nan(""), 0.0, 10.0).empty());
}

TEST(WorldMapTest, ACutFileKeepsTheWholePiecesBeforeTheCut) {
    const std::string whole = ThreePieces().Bytes();
    std::size_t previous = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const WorldMap map = WorldMap::Read(std::string_view(whole).substr(0, length));
        EXPECT_GE(map.PieceCount(), previous) << length;
        EXPECT_EQ(map.PointCount(), map.PieceCount() == 0   ? 0u
                                    : map.PieceCount() == 1 ? 3u
                                    : map.PieceCount() == 2 ? 7u
                                                            : 9u)
            << length;
        previous = map.PieceCount();
    }
    EXPECT_EQ(previous, 3u);
}

struct DamageCase {
    const char* what;
    std::string bytes;
    std::size_t piecesKept;
};

TEST(WorldMapTest, DamageEndsTheReadingWithoutHarm) {
    const std::string good = ThreePieces().Bytes();
    std::string badLayer = good;
    badLayer[12] = 9;  // the first piece's layer
    MapFile offTheGlobe;
    offTheGlobe.Piece(MapLayer::Coast, {{10.0, 10.0}, {10.0, 11.0}})
        .Piece(MapLayer::Coast, {{95.0, 0.0}, {96.0, 0.0}});
    MapFile hugeCount;
    hugeCount.Piece(MapLayer::Coast, {{10.0, 10.0}, {10.0, 11.0}});
    hugeCount.Raw(std::string_view("\x00\xFF\xFF\xFF\xFF\x0F", 6));
    MapFile endlessVarint;
    endlessVarint.Raw(std::string_view("\x00\x82\x80\x80\x80\x80\x80\x01", 8));
    MapFile onePoint;
    onePoint.Piece(MapLayer::Rivers, {{1.0, 1.0}});
    std::string morePiecesThanThere = good;
    morePiecesThanThere[8] = static_cast<char>(0xFF);
    const DamageCase cases[] = {
        {"empty", "", 0},
        {"not a map file", "name,1,2,3,region\n", 0},
        {"magic only", "LUMMAP1\n", 0},
        {"a layer past the last", badLayer, 0},
        {"a point off the globe", offTheGlobe.Bytes(), 1},
        {"a count larger than the file", hugeCount.Bytes(), 1},
        {"a varint without end", endlessVarint.Bytes(), 0},
        {"a piece of one point", onePoint.Bytes(), 0},
        {"a piece count larger than the pieces", morePiecesThanThere, 3},
    };
    for (const DamageCase& damage : cases) {
        const WorldMap map = WorldMap::Read(damage.bytes);
        EXPECT_EQ(map.PieceCount(), damage.piecesKept) << damage.what;
    }
}

TEST(WorldMapTest, AMissingOrEmptyFileIsNoMap) {
    EXPECT_EQ(LoadWorldMap("/nonexistent/Lumeridan_Map.bin"), nullptr);
    EXPECT_EQ(LoadWorldMap(LUMERIDAN_DATA_DIR "/Lumeridan_Cities.csv"), nullptr);
}

TEST(WorldMapTest, TheBundledMapHoldsEveryLayerItsSourcesGive) {
    const std::shared_ptr<const WorldMap> map =
        LoadWorldMap(LUMERIDAN_DATA_DIR "/" + std::string(kMapFileName));
    ASSERT_NE(map, nullptr);
    std::array<std::size_t, kMapLayerCount> perLayer{};
    for (const MapPiece& piece : map->Near(0.0, 0.0, 20000.0)) {
        ++perLayer[static_cast<std::size_t>(piece.layer)];
    }
    EXPECT_EQ(perLayer[0] + perLayer[1] + perLayer[2] + perLayer[3] + perLayer[4],
              map->PieceCount());
    for (MapLayer layer :
         {MapLayer::Coast, MapLayer::Lakes, MapLayer::Rivers, MapLayer::Urban, MapLayer::Borders}) {
        EXPECT_GT(perLayer[static_cast<std::size_t>(layer)], 100u) << static_cast<int>(layer);
    }
}

// The border between the United States and Canada runs along 49 degrees north from the Lake of
// the Woods to the Strait of Georgia: the map's border there lies on it, and no further north.
TEST(WorldMapTest, TheBundledBorderFollowsTheFortyNinthParallel) {
    const std::shared_ptr<const WorldMap> map =
        LoadWorldMap(LUMERIDAN_DATA_DIR "/" + std::string(kMapFileName));
    ASSERT_NE(map, nullptr);
    std::size_t onTheParallel = 0;
    for (const MapPiece& piece : map->Near(49.0, -110.0, 60.0)) {
        if (piece.layer != MapLayer::Borders) {
            continue;
        }
        for (const MapPoint& point : piece.points) {
            EXPECT_NEAR(point.latitude, 49000, 2) << point.longitude;
            onTheParallel += point.longitude > -112000 && point.longitude < -108000;
        }
    }
    EXPECT_GT(onTheParallel, 0u);
}

}  // namespace
