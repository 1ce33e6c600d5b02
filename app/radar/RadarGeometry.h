#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RadarSnapshot.h"

namespace lumeridan {

// The radar picture of a snapshot in a square of side pixels, nose up so that clock positions
// read as on a watch. Both windowed views and the picture writer draw exactly this, each with
// its own toolkit; nothing here knows one.

struct RadarPoint {
    double x = 0.0;
    double y = 0.0;
};

struct RadarColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The colours every painter uses.
struct RadarPalette {
    static constexpr RadarColour kBackground{16, 32, 24};
    static constexpr RadarColour kRing{64, 160, 96};
    static constexpr RadarColour kShade{48, 56, 52};
    static constexpr RadarColour kText{200, 230, 210};
    static constexpr RadarColour kCity{240, 200, 64};
    static constexpr RadarColour kMountain{176, 112, 64};
    static constexpr RadarColour kOther{96, 160, 240};
    static constexpr RadarColour kHighlight{255, 64, 64};
    static constexpr RadarColour kAircraft{255, 255, 255};
    // The map beneath: dark and dull, so that every mark stands out on it.
    static constexpr RadarColour kMapCoast{72, 112, 128};
    static constexpr RadarColour kMapLake{22, 48, 68};
    static constexpr RadarColour kMapRiver{38, 76, 104};
    static constexpr RadarColour kMapUrban{40, 46, 38};
    static constexpr RadarColour kMapBorder{82, 70, 92};
};

enum class RadarTextAlign { Left, Right };

// An axis-aligned rectangle: left, top inclusive, right, bottom exclusive.
struct RadarBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool Overlaps(const RadarBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Text whose vertical middle is at anchor; Left starts it there, Right ends it there.
struct RadarText {
    std::string text;
    RadarPoint anchor;
    RadarTextAlign align = RadarTextAlign::Left;
};

// The room a name is given: generous enough for the painters' own fonts, so that a label placed
// clear of something by this room is clear of it on every painter.
constexpr double kRadarTextHeight = 14.0;
constexpr double kRadarCharWidth = 7.5;

struct RadarRing {
    double radius = 0.0;
    RadarText label;  // "100 NM"
};

struct RadarLine {
    RadarPoint from;
    RadarPoint to;
};

enum class RadarShape { Disc, Triangle, Square };

// One landmark: a disc of radius around centre, or the polygon outline. The colour is final:
// a landmark of little weight already has its colour faded towards the background.
struct RadarMark {
    RadarShape shape = RadarShape::Square;
    RadarColour colour = RadarPalette::kOther;
    RadarPoint centre;
    double radius = 0.0;
    std::vector<RadarPoint> outline;  // empty for a disc
};

// The aircraft at the centre, nose up: outline filled in kAircraft over a band of kBackground
// haloWidth pixels wide along it, so that it stands out over any landmark beneath.
struct RadarAircraft {
    std::vector<RadarPoint> outline;
    double haloWidth = 0.0;
    RadarBox box;  // no label is placed over this
};

// How many landmarks of each family stand out, and how many more are shown faded and small; the
// rest of a dense area is left out, so that the ones that matter can still be seen.
constexpr std::size_t kProminentPerFamily = 12;
constexpr std::size_t kShownPerFamily = 150;

// The map under the marks in the picture's pixels, nose up and clipped to the scan range ring:
// per layer, outlines to fill (lakes, urban areas) or lines (coasts, rivers, borders).
struct RadarMap {
    std::array<std::vector<std::vector<RadarPoint>>, kMapLayerCount> layers;

    const std::vector<std::vector<RadarPoint>>& Of(MapLayer layer) const {
        return layers[static_cast<std::size_t>(layer)];
    }
};

// Towns first, lakes over them, then the lines: a coast stays whole over a lake's shore.
constexpr std::array<MapLayer, kMapLayerCount> kMapDrawingOrder{
    MapLayer::Urban, MapLayer::Lakes, MapLayer::Rivers, MapLayer::Borders, MapLayer::Coast};

RadarColour MapColour(MapLayer layer);

// The most map points one picture carries: a 500 NM ring over a ragged coast stays a bounded
// picture (and web event), the coasts first.
constexpr std::size_t kMapPointBudget = 6000;

struct RadarPicture {
    int side = 0;
    RadarPoint centre;
    std::optional<std::vector<RadarPoint>> shade;  // the part front-only does not search
    std::array<RadarRing, 2> rings;                // the scan range, then half of it
    std::array<RadarLine, 12> clockMarks;          // one at each hour, 12 first
    RadarMap map;                                  // under the marks; empty without a map
    // In drawing order: the faded ones, then the prominent ones with the weightiest last, then
    // the announced one, if any.
    std::vector<RadarMark> marks;
    std::optional<double> highlightRadius;  // a ring around the last mark when announced
    std::optional<RadarText> name;          // the announced landmark's name
    std::optional<RadarBox> nameBox;        // the room reserved for it, clear of the aircraft
    std::optional<RadarLine> nameLeader;    // joins a name that had to stand off to its mark
    RadarAircraft aircraft;                 // drawn last, over everything
};

// The picture of snapshot (nothing yet: the empty dial) in a square of side pixels.
RadarPicture DrawRadar(const RadarSnapshot* snapshot, int side);

// The radius of the scan range ring in a square of side pixels.
double DialRadius(int side);

// Where a landmark at place goes in a square of side pixels with scanRangeNm on the outer ring.
RadarPoint PlaceOnDial(int side, const LandmarkBearing& place, std::int32_t scanRangeNm);

}  // namespace lumeridan
