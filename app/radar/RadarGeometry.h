#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RadarSnapshot.h"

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
};

enum class RadarTextAlign { Left, Right };

// Text whose vertical middle is at anchor; Left starts it there, Right ends it there.
struct RadarText {
    std::string text;
    RadarPoint anchor;
    RadarTextAlign align = RadarTextAlign::Left;
};

struct RadarRing {
    double radius = 0.0;
    RadarText label;  // "100 NM"
};

struct RadarLine {
    RadarPoint from;
    RadarPoint to;
};

enum class RadarShape { Disc, Triangle, Square };

// One landmark: a disc of radius around centre, or the polygon outline.
struct RadarMark {
    RadarShape shape = RadarShape::Square;
    RadarColour colour = RadarPalette::kOther;
    RadarPoint centre;
    double radius = 0.0;
    std::vector<RadarPoint> outline;  // empty for a disc
};

struct RadarPicture {
    int side = 0;
    RadarPoint centre;
    std::optional<std::vector<RadarPoint>> shade;  // the part front-only does not search
    std::array<RadarRing, 2> rings;                // the scan range, then half of it
    std::array<RadarLine, 12> clockMarks;          // one at each hour, 12 first
    std::vector<RadarMark> marks;                  // the announced one, if any, last
    std::optional<double> highlightRadius;         // a ring around the last mark when announced
    std::optional<RadarText> name;                 // the announced landmark's name
};

// The picture of snapshot (nothing yet: the empty dial) in a square of side pixels.
RadarPicture DrawRadar(const RadarSnapshot* snapshot, int side);

// The radius of the scan range ring in a square of side pixels.
double DialRadius(int side);

// Where a landmark at place goes in a square of side pixels with scanRangeNm on the outer ring.
RadarPoint PlaceOnDial(int side, const LandmarkBearing& place, std::int32_t scanRangeNm);
