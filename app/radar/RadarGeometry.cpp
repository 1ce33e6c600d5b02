#include "app/radar/RadarGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

double CityRadius(std::int32_t population, double scale) {
    const double figure = 1.2 * std::log10(std::max(population, 10)) - 2.5;
    return std::clamp(figure, 1.5, 7.0) * scale;
}

RadarMark MarkOf(const RadarLandmark& landmark, RadarPoint at, double scale) {
    RadarMark mark;
    mark.centre = at;
    switch (landmark.family) {
        case LandmarkFamily::City:
            mark.shape = RadarShape::Disc;
            mark.colour = RadarPalette::kCity;
            mark.radius = CityRadius(landmark.record.value, scale);
            break;
        case LandmarkFamily::Mountain:
            mark.shape = RadarShape::Triangle;
            mark.colour = RadarPalette::kMountain;
            mark.radius = 5.0 * scale;
            for (double corner : {0.0, 120.0, 240.0}) {
                mark.outline.push_back(AtBearing(at, mark.radius, corner));
            }
            break;
        case LandmarkFamily::Other:
            mark.shape = RadarShape::Square;
            mark.colour = RadarPalette::kOther;
            mark.radius = 3.5 * scale;
            for (double corner : {45.0, 135.0, 225.0, 315.0}) {
                mark.outline.push_back(AtBearing(at, mark.radius * std::sqrt(2.0), corner));
            }
            break;
    }
    if (landmark.announced) {
        mark.colour = RadarPalette::kHighlight;
    }
    return mark;
}

void AddHighlight(RadarPicture& picture, const RadarLandmark& landmark, double scale) {
    const RadarMark& mark = picture.marks.back();
    const double ring = mark.radius + 4.0 * scale;
    picture.highlightRadius = ring;
    // The name goes on the side of the mark that has more room.
    const bool rightHalf = mark.centre.x > picture.centre.x;
    const double offset = ring + 3.0;
    picture.name = RadarText{std::string(landmark.record.name),
                             {mark.centre.x + (rightHalf ? -offset : offset), mark.centre.y},
                             rightHalf ? RadarTextAlign::Right : RadarTextAlign::Left};
}

void AddLandmarks(RadarPicture& picture, const RadarSnapshot& snapshot) {
    const double scale = Scale(picture.side);
    const RadarLandmark* announced = nullptr;
    for (const RadarLandmark& landmark : snapshot.landmarks) {
        if (landmark.announced) {
            announced = &landmark;
            continue;
        }
        picture.marks.push_back(MarkOf(
            landmark, PlaceOnDial(picture.side, landmark.place, snapshot.scanRangeNm), scale));
    }
    if (announced != nullptr) {
        picture.marks.push_back(MarkOf(
            *announced, PlaceOnDial(picture.side, announced->place, snapshot.scanRangeNm), scale));
        AddHighlight(picture, *announced, scale);
    }
}

}  // namespace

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
    AddLandmarks(picture, *snapshot);
    return picture;
}
