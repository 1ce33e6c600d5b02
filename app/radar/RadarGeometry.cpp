#include "app/radar/RadarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/Longitude.h"

namespace lumeridan {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kClockMarkShare = 0.1;  // of the dial radius
constexpr double kReferenceSide = 300.0;

double Scale(int side) {
    return std::max(1.0, side / kReferenceSide);
}

RadarPoint Centre(int side) {
    return {side / 2.0, side / 2.0};
}

// The point radius pixels from centre at relativeDeg clockwise from the nose (straight up).
RadarPoint AtBearing(RadarPoint centre, double radius, double relativeDeg) {
    const double radians = relativeDeg * kPi / 180.0;
    return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

std::string NmText(double nm) {
    const double whole = std::floor(nm);
    std::string text = std::to_string(static_cast<long long>(whole));
    if (nm != whole) {
        text += ".5";  // only a halved odd range has a fraction
    }
    return text + " NM";
}

RadarRing Ring(RadarPoint centre, double radius, double nm) {
    // Labelled between one and two o'clock, just outside the ring, where no clock mark is.
    RadarPoint anchor = AtBearing(centre, radius, 45.0);
    anchor.x += 3.0;
    anchor.y -= 6.0;
    return {radius, {NmText(nm), anchor, RadarTextAlign::Left}};
}

// The sector of the dial whose landmarks front-only leaves out, as the selection's own clock
// rule decides it.
std::vector<RadarPoint> BehindSector(RadarPoint centre, double radius) {
    std::vector<RadarPoint> sector{centre};
    for (std::int32_t degree = 0; degree < 360; ++degree) {
        if (IsBehind(ClockPosition(degree))) {
            sector.push_back(AtBearing(centre, radius, degree));
            if (!IsBehind(ClockPosition(degree + 1))) {
                sector.push_back(AtBearing(centre, radius, degree + 1));
            }
        }
    }
    return sector;
}

// The largest mark of each family, at scale 1; the last prominent one is kSmallestShare of it.
double LargestRadius(LandmarkFamily family) {
    switch (family) {
        case LandmarkFamily::City:
            return 6.0;
        case LandmarkFamily::Mountain:
            return 6.5;
        case LandmarkFamily::Other:
            return 4.5;
    }
    return 4.5;
}

constexpr double kSmallestShare = 0.5;
constexpr double kFadedRadius = 1.6;
constexpr double kFadedShare = 0.4;  // of the family's colour; the rest is background

RadarColour Blend(RadarColour colour, double share, RadarColour under) {
    const auto mix = [share](std::uint8_t top, std::uint8_t bottom) {
        return static_cast<std::uint8_t>(std::lround(top * share + bottom * (1.0 - share)));
    };
    return {mix(colour.red, under.red), mix(colour.green, under.green),
            mix(colour.blue, under.blue)};
}

RadarColour FamilyColour(LandmarkFamily family) {
    switch (family) {
        case LandmarkFamily::City:
            return RadarPalette::kCity;
        case LandmarkFamily::Mountain:
            return RadarPalette::kMountain;
        case LandmarkFamily::Other:
            return RadarPalette::kOther;
    }
    return RadarPalette::kOther;
}

// rank 0 is the family's weightiest landmark on the dial.
RadarMark MarkOf(const RadarLandmark& landmark, std::size_t rank, RadarPoint at, double scale) {
    RadarMark mark;
    mark.centre = at;
    mark.colour = FamilyColour(landmark.family);
    if (rank < kProminentPerFamily) {
        const double share =
            1.0 - (1.0 - kSmallestShare) * static_cast<double>(rank) / (kProminentPerFamily - 1);
        mark.radius = LargestRadius(landmark.family) * share * scale;
    } else {
        mark.radius = kFadedRadius * scale;
        mark.colour = Blend(mark.colour, kFadedShare, RadarPalette::kBackground);
    }
    if (landmark.announced) {
        // However little it weighs, the announced one is drawn as a prominent one.
        mark.radius =
            std::max(mark.radius, LargestRadius(landmark.family) * kSmallestShare * scale);
        mark.colour = RadarPalette::kHighlight;
    }
    switch (landmark.family) {
        case LandmarkFamily::City:
            mark.shape = RadarShape::Disc;
            break;
        case LandmarkFamily::Mountain:
            mark.shape = RadarShape::Triangle;
            for (double corner : {0.0, 120.0, 240.0}) {
                mark.outline.push_back(AtBearing(at, mark.radius, corner));
            }
            break;
        case LandmarkFamily::Other:
            mark.shape = RadarShape::Square;
            for (double corner : {45.0, 135.0, 225.0, 315.0}) {
                mark.outline.push_back(AtBearing(at, mark.radius * std::sqrt(2.0), corner));
            }
            break;
    }
    return mark;
}

// A small aircraft seen from above, nose up, in pixels at scale 1 around the centre.
constexpr std::array<RadarPoint, 18> kAircraftShape{{
    {0.0, -9.0},
    {1.5, -6.0},
    {1.5, -2.0},
    {8.0, 2.0},
    {8.0, 4.0},
    {1.5, 2.5},
    {1.2, 6.0},
    {4.0, 8.0},
    {4.0, 9.5},
    {0.0, 8.5},
    {-4.0, 9.5},
    {-4.0, 8.0},
    {-1.2, 6.0},
    {-1.5, 2.5},
    {-8.0, 4.0},
    {-8.0, 2.0},
    {-1.5, -2.0},
    {-1.5, -6.0},
}};
constexpr double kHaloWidth = 4.0;

RadarAircraft AircraftAt(RadarPoint centre, double scale) {
    RadarAircraft aircraft;
    aircraft.haloWidth = kHaloWidth * scale;
    const double margin = aircraft.haloWidth;
    aircraft.box = {centre.x, centre.y, centre.x, centre.y};
    for (const RadarPoint& corner : kAircraftShape) {
        const RadarPoint at{centre.x + corner.x * scale, centre.y + corner.y * scale};
        aircraft.outline.push_back(at);
        aircraft.box.left = std::min(aircraft.box.left, at.x - margin);
        aircraft.box.right = std::max(aircraft.box.right, at.x + margin);
        aircraft.box.top = std::min(aircraft.box.top, at.y - margin);
        aircraft.box.bottom = std::max(aircraft.box.bottom, at.y + margin);
    }
    return aircraft;
}

// Characters, not bytes, of UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

RadarBox TextBox(const RadarText& text, std::size_t characters) {
    const double width = static_cast<double>(characters) * kRadarCharWidth;
    const double left = text.align == RadarTextAlign::Left ? text.anchor.x : text.anchor.x - width;
    return {left, text.anchor.y - kRadarTextHeight / 2.0, left + width,
            text.anchor.y + kRadarTextHeight / 2.0};
}

// Where the announced name may stand: on the picture, off the aircraft, and never on the far side
// of the aircraft from its mark, where it would be read as another landmark's.
struct NameRoom {
    RadarBox square;
    RadarBox plane;
    RadarPoint centre;  // the aircraft's
    RadarPoint mark;

    bool Clear(const RadarBox& box) const {
        const double middleX = (box.left + box.right) / 2.0 - centre.x;
        const double middleY = (box.top + box.bottom) / 2.0 - centre.y;
        const bool marksSide = middleX * (mark.x - centre.x) + middleY * (mark.y - centre.y) >= 0.0;
        return marksSide && !box.Overlaps(plane);
    }
    bool Fits(const RadarBox& box) const {
        return Clear(box) && box.left >= square.left && box.right <= square.right &&
               box.top >= square.top && box.bottom <= square.bottom;
    }
};

// The places for a name, best first: level with the mark on the side away from the centre, then
// towards it, then just above or below on either side; then above or below it, slid along to
// stay on the picture, and step by step further off along the mark's own side of the aircraft.
std::vector<RadarText> NamePlaces(const std::string& name, const RadarMark& mark, double ring,
                                  const NameRoom& room) {
    const double offset = ring + 3.0;
    const double lift = ring + kRadarTextHeight / 2.0 + 1.0;
    const bool rightHalf = mark.centre.x > room.centre.x;
    std::vector<RadarText> places;
    for (double dy : {0.0, -lift, lift}) {
        for (bool away : {true, false}) {
            const bool toRight = away == rightHalf;
            places.push_back({name,
                              {mark.centre.x + (toRight ? offset : -offset), mark.centre.y + dy},
                              toRight ? RadarTextAlign::Left : RadarTextAlign::Right});
        }
    }
    // Above or below: centred on the mark, or ending short of the aircraft on the mark's side.
    const double width = static_cast<double>(CharacterCount(name)) * kRadarCharWidth;
    const double lastLeft = std::max(0.0, room.square.right - width);
    const std::array<double, 2> lefts{
        std::clamp(mark.centre.x - width / 2.0, 0.0, lastLeft),
        std::clamp(rightHalf ? room.plane.right + 1.0 : room.plane.left - 1.0 - width, 0.0,
                   lastLeft)};
    const double down = mark.centre.y > room.centre.y ? 1.0 : -1.0;  // the mark's own side first
    for (double y = lift; y - lift <= room.square.bottom; y += kRadarTextHeight) {
        for (double direction : {down, -down}) {
            for (double left : lefts) {
                places.push_back(
                    {name, {left, mark.centre.y + direction * y}, RadarTextAlign::Left});
            }
        }
    }
    return places;
}

// From the highlight ring to the nearest point of the name's box, when the name stands off.
std::optional<RadarLine> Leader(RadarPoint mark, double ring, const RadarBox& box) {
    const RadarPoint nearest{std::clamp(mark.x, box.left, box.right),
                             std::clamp(mark.y, box.top, box.bottom)};
    const double distance = std::hypot(nearest.x - mark.x, nearest.y - mark.y);
    if (distance <= ring + 4.0) {
        return std::nullopt;  // beside the mark: no line needed to tell whose it is
    }
    const double share = ring / distance;
    return RadarLine{{mark.x + (nearest.x - mark.x) * share, mark.y + (nearest.y - mark.y) * share},
                     nearest};
}

// The name beside the mark where there is room; else as near as it can stand, joined to the mark
// by a leader line; a name wider than the picture is cut off at an edge.
void AddHighlight(RadarPicture& picture, const RadarLandmark& landmark, double scale) {
    const RadarMark& mark = picture.marks.back();
    const double ring = mark.radius + 4.0 * scale;
    picture.highlightRadius = ring;
    const std::string name(landmark.record.name);
    const std::size_t characters = CharacterCount(name);
    const NameRoom room{
        {0.0, 0.0, static_cast<double>(picture.side), static_cast<double>(picture.side)},
        picture.aircraft.box,
        picture.centre,
        mark.centre};
    const std::vector<RadarText> places = NamePlaces(name, mark, ring, room);
    for (bool whole : {true, false}) {
        for (const RadarText& text : places) {
            const RadarBox box = TextBox(text, characters);
            if (whole ? room.Fits(box) : room.Clear(box)) {
                picture.name = text;
                picture.nameBox = box;
                picture.nameLeader = Leader(mark.centre, ring, box);
                return;
            }
        }
    }
}

struct Ranked {
    const RadarLandmark* landmark;
    std::size_t rank;
};

// Each landmark with its rank by value within its family, heaviest first; equal values keep
// the order of the data.
std::vector<Ranked> RankWithinFamilies(const RadarSnapshot& snapshot) {
    std::vector<Ranked> ranked;
    for (LandmarkFamily family :
         {LandmarkFamily::City, LandmarkFamily::Mountain, LandmarkFamily::Other}) {
        std::vector<const RadarLandmark*> members;
        for (const RadarLandmark& landmark : snapshot.landmarks) {
            if (landmark.family == family) {
                members.push_back(&landmark);
            }
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const RadarLandmark* a, const RadarLandmark* b) {
                             return a->record.value > b->record.value;
                         });
        for (std::size_t rank = 0; rank < members.size(); ++rank) {
            ranked.push_back({members[rank], rank});
        }
    }
    return ranked;
}

void AddLandmarks(RadarPicture& picture, const RadarSnapshot& snapshot) {
    const double scale = Scale(picture.side);
    std::vector<Ranked> ranked = RankWithinFamilies(snapshot);
    // Drawn lightest first, so that the weightiest of every family lie on top of the rest.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.rank > b.rank; });
    const Ranked* announced = nullptr;
    for (const Ranked& entry : ranked) {
        if (entry.landmark->announced) {
            announced = &entry;
        } else if (entry.rank < kShownPerFamily) {
            picture.marks.push_back(MarkOf(
                *entry.landmark, entry.rank,
                PlaceOnDial(picture.side, entry.landmark->place, snapshot.scanRangeNm), scale));
        }
    }
    if (announced != nullptr) {
        picture.marks.push_back(MarkOf(
            *announced->landmark, announced->rank,
            PlaceOnDial(picture.side, announced->landmark->place, snapshot.scanRangeNm), scale));
        AddHighlight(picture, *announced->landmark, scale);
    }
}

constexpr double kNmPerDegree = 60.0;
constexpr double kMapSpacing = 1.5;  // pixels: points closer to the last one kept add nothing
constexpr int kClipCorners = 64;     // of the polygon standing for the ring when areas are cut

// Where the map's places go on the dial: the flat picture around the aircraft the landmarks'
// bearings are measured on, turned nose up.
class MapProjection {
  public:
    MapProjection(const RadarPicture& picture, const RadarSnapshot& snapshot, double radius)
        : centre_(picture.centre),
          pixelsPerNm_(radius / snapshot.scanRangeNm),
          latitude_(snapshot.position.latitude),
          longitude_(snapshot.position.longitude),
          cosLatitude_(std::cos(snapshot.position.latitude * kPi / 180.0)),
          sinHeading_(std::sin(snapshot.position.trueHeading * kPi / 180.0)),
          cosHeading_(std::cos(snapshot.position.trueHeading * kPi / 180.0)) {}

    RadarPoint operator()(MapPoint place) const {
        const double north = (place.latitude / kMapUnitsPerDegree - latitude_) * kNmPerDegree;
        const double east = LongitudeDifference(place.longitude / kMapUnitsPerDegree, longitude_) *
                            cosLatitude_ * kNmPerDegree;
        const double right = east * cosHeading_ - north * sinHeading_;
        const double ahead = east * sinHeading_ + north * cosHeading_;
        return {centre_.x + right * pixelsPerNm_, centre_.y - ahead * pixelsPerNm_};
    }

  private:
    RadarPoint centre_;
    double pixelsPerNm_;
    double latitude_;
    double longitude_;
    double cosLatitude_;
    double sinHeading_;
    double cosHeading_;
};

RadarPoint Between(RadarPoint from, RadarPoint to, double share) {
    return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

bool Near(RadarPoint a, RadarPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y) < kMapSpacing;
}

// The share of the way from..to that lies inside the ring, as its start and end, if any.
std::optional<std::pair<double, double>> InsideRing(RadarPoint from, RadarPoint to,
                                                    RadarPoint centre, double radius) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double fx = from.x - centre.x;
    const double fy = from.y - centre.y;
    const double a = dx * dx + dy * dy;
    const double b = 2.0 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - radius * radius;
    if (a == 0.0) {
        return c <= 0.0 ? std::optional<std::pair<double, double>>({0.0, 1.0}) : std::nullopt;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant <= 0.0) {
        return std::nullopt;
    }
    const double root = std::sqrt(discriminant);
    const double enter = std::max(0.0, (-b - root) / (2.0 * a));
    const double leave = std::min(1.0, (-b + root) / (2.0 * a));
    if (enter >= leave) {
        return std::nullopt;
    }
    return std::pair{enter, leave};
}

// Adds point to shape, in place of the last one when that lay within kMapSpacing of the one
// before: the ends always stay, so that cut parts meet where they should.
void Extend(std::vector<RadarPoint>& shape, RadarPoint point) {
    if (shape.size() >= 2 && Near(shape[shape.size() - 2], shape.back())) {
        shape.back() = point;
    } else {
        shape.push_back(point);
    }
}

// Where a shape lies against the ring: all of it within, none of it near, or across the ring.
enum class Reach { Inside, Outside, Across };

Reach ReachOf(const std::vector<RadarPoint>& shape, RadarPoint centre, double radius) {
    RadarBox box{shape.front().x, shape.front().y, shape.front().x, shape.front().y};
    bool inside = true;
    for (const RadarPoint& point : shape) {
        box = {std::min(box.left, point.x), std::min(box.top, point.y),
               std::max(box.right, point.x), std::max(box.bottom, point.y)};
        const double dx = point.x - centre.x;
        const double dy = point.y - centre.y;
        inside = inside && dx * dx + dy * dy <= radius * radius;
    }
    if (inside) {
        return Reach::Inside;
    }
    // The box's point nearest the centre.
    const double dx = std::max({box.left - centre.x, 0.0, centre.x - box.right});
    const double dy = std::max({box.top - centre.y, 0.0, centre.y - box.bottom});
    return dx * dx + dy * dy > radius * radius ? Reach::Outside : Reach::Across;
}

// Collects one layer's shapes while the picture's budget of points lasts.
class MapLayerBuilder {
  public:
    MapLayerBuilder(std::vector<std::vector<RadarPoint>>& shapes, std::size_t& budget)
        : shapes_(shapes), budget_(budget) {}

    // The shape as far as it lies within the ring: a line may come apart into several.
    void Add(std::vector<RadarPoint> shape, bool area, RadarPoint centre, double radius) {
        const Reach reach = ReachOf(shape, centre, radius);
        if (reach == Reach::Outside) {
            return;
        }
        if (reach == Reach::Inside) {
            if (shape.size() >= (area ? 3u : 2u)) {
                Keep(shape);
            }
        } else if (area) {
            AddArea(std::move(shape), centre, radius);
        } else {
            AddLine(shape, centre, radius);
        }
    }

    bool Spent() const { return budget_ == 0; }

  private:
    // The line's parts inside the ring, each a line of its own.
    void AddLine(const std::vector<RadarPoint>& line, RadarPoint centre, double radius) {
        std::vector<RadarPoint> part;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const auto inside = InsideRing(line[i - 1], line[i], centre, radius);
            if (!inside) {
                continue;
            }
            const RadarPoint enter = Between(line[i - 1], line[i], inside->first);
            const RadarPoint leave = Between(line[i - 1], line[i], inside->second);
            if (part.empty() || inside->first > 0.0) {
                Keep(part);
                part = {enter};
            }
            Extend(part, leave);
            if (inside->second < 1.0) {
                Keep(part);
            }
        }
        Keep(part);
    }

    // The area cut to the ring (Sutherland-Hodgman against a many-sided polygon in it).
    void AddArea(std::vector<RadarPoint> area, RadarPoint centre, double radius) {
        for (int corner = 0; corner < kClipCorners && area.size() >= 3; ++corner) {
            const RadarPoint a = AtBearing(centre, radius, corner * 360.0 / kClipCorners);
            const RadarPoint b = AtBearing(centre, radius, (corner + 1) * 360.0 / kClipCorners);
            area = CutAlong(area, a, b);
        }
        std::vector<RadarPoint> kept;
        for (const RadarPoint& point : area) {
            Extend(kept, point);
        }
        if (kept.size() >= 3) {
            Keep(kept);
        }
    }

    // The part of area on the inner side of the edge a..b (the ring is drawn clockwise on screen).
    static std::vector<RadarPoint> CutAlong(const std::vector<RadarPoint>& area, RadarPoint a,
                                            RadarPoint b) {
        const auto side = [a, b](RadarPoint p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        std::vector<RadarPoint> cut;
        for (std::size_t i = 0; i < area.size(); ++i) {
            const RadarPoint& from = area[i];
            const RadarPoint& to = area[(i + 1) % area.size()];
            const double fromSide = side(from);
            const double toSide = side(to);
            if (fromSide >= 0.0) {
                cut.push_back(from);
            }
            if ((fromSide >= 0.0) != (toSide >= 0.0)) {
                cut.push_back(Between(from, to, fromSide / (fromSide - toSide)));
            }
        }
        return cut;
    }

    // A shape the budget no longer holds fills the picture: nothing more is added.
    void Keep(std::vector<RadarPoint>& shape) {
        if (shape.size() > budget_) {
            budget_ = 0;
        } else if (shape.size() >= 2) {
            budget_ -= shape.size();
            shapes_.push_back(std::move(shape));
        }
        shape.clear();
    }

    std::vector<std::vector<RadarPoint>>& shapes_;
    std::size_t& budget_;
};

void AddMap(RadarPicture& picture, const RadarSnapshot& snapshot) {
    if (!snapshot.map || snapshot.scanRangeNm <= 0) {
        return;
    }
    const double radius = DialRadius(picture.side);
    const MapProjection project(picture, snapshot, radius);
    std::size_t budget = kMapPointBudget;
    for (const MapPiece& piece : snapshot.map->Near(
             snapshot.position.latitude, snapshot.position.longitude, snapshot.scanRangeNm)) {
        MapLayerBuilder layer(picture.map.layers[static_cast<std::size_t>(piece.layer)], budget);
        if (layer.Spent()) {
            break;
        }
        std::vector<RadarPoint> shape;
        for (const MapPoint& place : piece.points) {
            Extend(shape, project(place));
        }
        layer.Add(std::move(shape), IsArea(piece.layer), picture.centre, radius);
    }
}

}  // namespace

RadarColour MapColour(MapLayer layer) {
    switch (layer) {
        case MapLayer::Coast:
            return RadarPalette::kMapCoast;
        case MapLayer::Lakes:
            return RadarPalette::kMapLake;
        case MapLayer::Rivers:
            return RadarPalette::kMapRiver;
        case MapLayer::Urban:
            return RadarPalette::kMapUrban;
        case MapLayer::Borders:
            return RadarPalette::kMapBorder;
    }
    return RadarPalette::kMapCoast;
}

double DialRadius(int side) {
    // Room outside the ring for the range label's height.
    return std::max(0.0, side / 2.0 - 8.0 * Scale(side));
}

RadarPoint PlaceOnDial(int side, const LandmarkBearing& place, std::int32_t scanRangeNm) {
    const double share =
        scanRangeNm > 0 ? static_cast<double>(place.distanceNm) / scanRangeNm : 0.0;
    return AtBearing(Centre(side), share * DialRadius(side), place.relativeDeg);
}

RadarPicture DrawRadar(const RadarSnapshot* snapshot, int side) {
    RadarPicture picture;
    picture.side = std::max(side, 0);
    picture.centre = Centre(picture.side);
    const double radius = DialRadius(picture.side);
    const double rangeNm = snapshot ? snapshot->scanRangeNm : 0;
    picture.rings = {Ring(picture.centre, radius, rangeNm),
                     Ring(picture.centre, radius / 2.0, rangeNm / 2.0)};
    for (std::int32_t hour = 0; hour < 12; ++hour) {
        picture.clockMarks[static_cast<std::size_t>(hour)] = {
            AtBearing(picture.centre, radius, hour * 30.0),
            AtBearing(picture.centre, radius * (1.0 - kClockMarkShare), hour * 30.0)};
    }
    if (snapshot == nullptr) {
        for (RadarRing& ring : picture.rings) {
            ring.label.text.clear();
        }
        return picture;
    }
    if (snapshot->frontOnly) {
        picture.shade = BehindSector(picture.centre, radius);
    }
    AddMap(picture, *snapshot);
    picture.aircraft = AircraftAt(picture.centre, Scale(picture.side));
    AddLandmarks(picture, *snapshot);
    return picture;
}

}  // namespace lumeridan
