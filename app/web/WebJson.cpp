#include "app/web/WebJson.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "app/radar/RadarGeometry.h"
#include "core/Announcer.h"
#include "core/Utf8.h"

namespace lumeridan {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> shift) & 0xF];
    }
}

void AppendNumber(std::string& out, double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    out.append(buffer.data(), end);
}

std::string Number(double value, int decimals) {
    std::string text;
    AppendNumber(text, value, decimals);
    return text;
}

void AppendPoint(std::string& out, RadarPoint point) {
    out += '[';
    AppendNumber(out, point.x, 1);
    out += ',';
    AppendNumber(out, point.y, 1);
    out += ']';
}

std::string Point(RadarPoint point) {
    std::string text;
    AppendPoint(text, point);
    return text;
}

void AppendPoints(std::string& out, const std::vector<RadarPoint>& points) {
    out += '[';
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendPoint(out, points[i]);
    }
    out += ']';
}

std::string Colour(RadarColour colour) {
    std::string text = "\"#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        text += kHex[part >> 4];
        text += kHex[part & 0xF];
    }
    return text + "\"";
}

std::string Text(const RadarText& text) {
    return "{\"text\":" + JsonString(text.text) + ",\"at\":" + Point(text.anchor) +
           ",\"align\":\"" + (text.align == RadarTextAlign::Right ? "right" : "left") + "\"}";
}

const char* ShapeName(RadarShape shape) {
    switch (shape) {
        case RadarShape::Disc:
            return "disc";
        case RadarShape::Triangle:
            return "triangle";
        case RadarShape::Square:
            return "square";
    }
    return "square";
}

void AppendMark(std::string& out, const RadarMark& mark) {
    out += "{\"shape\":\"";
    out += ShapeName(mark.shape);
    out += "\",\"colour\":" + Colour(mark.colour) + ",\"at\":" + Point(mark.centre) +
           ",\"radius\":" + Number(mark.radius, 1);
    if (!mark.outline.empty()) {
        out += ",\"outline\":";
        AppendPoints(out, mark.outline);
    }
    out += '}';
}

// The names the page knows the map's layers by, in the layers' order.
constexpr std::array<const char*, kMapLayerCount> kMapLayerNames{"coast", "lakes", "rivers",
                                                                 "urban", "borders"};

void AppendMap(std::string& out, const RadarMap& map) {
    out += '{';
    for (std::size_t layer = 0; layer < kMapLayerCount; ++layer) {
        out += (layer == 0 ? "\"" : ",\"") + std::string(kMapLayerNames[layer]) + "\":[";
        const std::vector<std::vector<RadarPoint>>& shapes = map.layers[layer];
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            AppendPoints(out, shapes[i]);
        }
        out += ']';
    }
    out += '}';
}

std::string MapPaletteJson() {
    std::string out;
    for (std::size_t layer = 0; layer < kMapLayerCount; ++layer) {
        out += ",\"" + std::string(kMapLayerNames[layer]) +
               "\":" + Colour(MapColour(static_cast<MapLayer>(layer)));
    }
    return out;
}

std::string PictureJson(const RadarPicture& picture) {
    std::string out =
        "{\"side\":" + std::to_string(picture.side) + ",\"centre\":" + Point(picture.centre) +
        ",\"palette\":{" + "\"background\":" + Colour(RadarPalette::kBackground) +
        ",\"ring\":" + Colour(RadarPalette::kRing) + ",\"shade\":" + Colour(RadarPalette::kShade) +
        ",\"text\":" + Colour(RadarPalette::kText) +
        ",\"highlight\":" + Colour(RadarPalette::kHighlight) + MapPaletteJson() + "},\"rings\":[";
    for (std::size_t i = 0; i < picture.rings.size(); ++i) {
        out += (i == 0 ? "{\"radius\":" : ",{\"radius\":") + Number(picture.rings[i].radius, 1) +
               ",\"label\":" + Text(picture.rings[i].label) + "}";
    }
    out += "],\"clockMarks\":[";
    for (std::size_t i = 0; i < picture.clockMarks.size(); ++i) {
        out += (i == 0 ? "[" : ",[") + Point(picture.clockMarks[i].from) + "," +
               Point(picture.clockMarks[i].to) + "]";
    }
    out += "],\"shade\":";
    if (picture.shade) {
        AppendPoints(out, *picture.shade);
    } else {
        out += "null";
    }
    out += ",\"map\":";
    AppendMap(out, picture.map);
    out += ",\"marks\":[";
    for (std::size_t i = 0; i < picture.marks.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendMark(out, picture.marks[i]);
    }
    out += "],\"highlightRadius\":" +
           (picture.highlightRadius ? Number(*picture.highlightRadius, 1) : "null") +
           ",\"name\":" + (picture.name ? Text(*picture.name) : "null");
    out += ",\"nameLeader\":" + (picture.nameLeader ? "[" + Point(picture.nameLeader->from) + "," +
                                                          Point(picture.nameLeader->to) + "]"
                                                    : std::string("null"));
    return out + "}";
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(at));
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++at;
                continue;
            }
            // U+2028 and U+2029 end a line in older script parsers.
            if (length == 3 && byte == 0xE2 && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
                (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xA8) {
                AppendEscaped(out, 0x2028u + (static_cast<unsigned char>(text[at + 2]) & 1u));
            } else {
                out.append(text, at, length);
            }
            at += length;
            continue;
        }
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '<':
            case '>':
            case '&':
                AppendEscaped(out, byte);
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    AppendEscaped(out, byte);
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++at;
    }
    return out + "\"";
}

std::string AnnouncementJson(const Announcement& announcement, long long ageMs) {
    return "{\"text\":" + JsonString(announcement.text) +
           ",\"spoken\":" + JsonString(SpokenForm(announcement)) + ",\"language\":\"" +
           LanguageTag(announcement.wording.language) + "\",\"kind\":\"" +
           PoiKindName(announcement.kind) + "\",\"clock\":" + std::to_string(announcement.clock) +
           ",\"distanceNm\":" + std::to_string(announcement.distanceNm) +
           ",\"name\":" + JsonString(announcement.landmark.name) +
           ",\"region\":" + JsonString(announcement.landmark.region) +
           ",\"value\":" + std::to_string(announcement.landmark.value) +
           ",\"displaySec\":" + std::to_string(announcement.displaySec) +
           ",\"ageMs\":" + std::to_string(ageMs) + "}";
}

std::string StatusJson(std::string_view text) {
    return "{\"text\":" + JsonString(text) + "}";
}

std::string RadarJson(const RadarSnapshot& snapshot) {
    const FlightSample& at = snapshot.position;
    std::string out = "{\"position\":{\"latitude\":" + Number(at.latitude, 6) +
                      ",\"longitude\":" + Number(at.longitude, 6) +
                      ",\"altitudeFt\":" + Number(at.altitudeFt, 0) +
                      ",\"trueHeading\":" + Number(at.trueHeading, 1) +
                      "},\"scanRangeNm\":" + std::to_string(snapshot.scanRangeNm) +
                      ",\"frontOnly\":" + (snapshot.frontOnly ? "true" : "false") +
                      ",\"landmarkCount\":" + std::to_string(snapshot.landmarks.size()) +
                      ",\"announced\":";
    const RadarLandmark* announced = nullptr;
    for (const RadarLandmark& landmark : snapshot.landmarks) {
        if (landmark.announced) {
            announced = &landmark;
        }
    }
    if (announced != nullptr) {
        out += "{\"name\":" + JsonString(announced->record.name) +
               ",\"region\":" + JsonString(announced->record.region) +
               ",\"clock\":" + std::to_string(announced->place.clock) +
               ",\"distanceNm\":" + std::to_string(announced->place.distanceNm) + "}";
    } else {
        out += "null";
    }
    out += ",\"picture\":" + PictureJson(DrawRadar(&snapshot, kWebRadarSide)) + "}";
    return out;
}

}  // namespace lumeridan
