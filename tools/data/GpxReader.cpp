#include "tools/data/GpxReader.h"

#include <charconv>
#include <cstdint>

#include "tools/data/Inputs.h"

namespace lumeridan {

namespace {

// A waypoint in a GPX file is a few hundred bytes; one this long means the file is broken.
constexpr std::size_t kLongestWaypoint = std::size_t{1} << 16;

void AppendUtf8(std::string& text, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | codePoint >> 6);
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | codePoint >> 12);
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | codePoint >> 18);
        text += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The value of attribute name in the start tag tag, entities replaced.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    std::size_t from = 0;
    while (true) {
        const std::size_t at = tag.find(name, from);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        from = at + name.size();
        const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                          tag[at - 1] == '\n' || tag[at - 1] == '\r');
        std::size_t next = from;
        while (next < tag.size() && (tag[next] == ' ' || tag[next] == '\t')) {
            ++next;
        }
        if (!wordStart || next >= tag.size() || tag[next] != '=') {
            continue;
        }
        ++next;
        while (next < tag.size() && (tag[next] == ' ' || tag[next] == '\t')) {
            ++next;
        }
        if (next >= tag.size() || (tag[next] != '"' && tag[next] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = tag.find(tag[next], next + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        return XmlText(tag.substr(next + 1, close - next - 1));
    }
}

// The text of the first child element called name, or nothing when there is none.
std::optional<std::string> Child(std::string_view body, std::string_view name) {
    // Appended rather than added to a literal: GCC 12 warns wrongly of an overlap otherwise.
    std::string open(1, '<');
    open.append(name);
    std::string close("</");
    close.append(name);
    std::size_t at = 0;
    while ((at = body.find(open, at)) != std::string_view::npos) {
        const std::size_t after = at + open.size();
        if (after < body.size() && (body[after] == '>' || body[after] == ' ')) {
            const std::size_t start = body.find('>', after);
            if (start == std::string_view::npos) {
                return std::nullopt;
            }
            if (body[start - 1] == '/') {
                return std::string();
            }
            const std::size_t end = body.find(close, start);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            return XmlText(body.substr(start + 1, end - start - 1));
        }
        at = after;
    }
    return std::nullopt;
}

// The line with the namespace prefixes of its element names taken off: "<gpx:wpt" becomes
// "<wpt", "</gpx:wpt>" "</wpt>". Markup beginning "<!" or "<?" is left as it is.
std::string WithoutElementPrefixes(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t open = line.find('<', at);
        if (open == std::string_view::npos) {
            out.append(line.substr(at));
            break;
        }
        std::size_t name = open + 1;
        if (name < line.size() && line[name] == '/') {
            ++name;
        }
        out.append(line.substr(at, name - at));
        std::size_t end = name;
        while (end < line.size() && line[end] != ':' && line[end] != '>' && line[end] != '/' &&
               line[end] != ' ' && line[end] != '\t' && line[end] != '<' && line[end] != '!' &&
               line[end] != '?') {
            ++end;
        }
        at = end < line.size() && line[end] == ':' && end > name ? end + 1 : name;
    }
    return out;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

std::optional<std::string> XmlText(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, 9) == "<![CDATA[") {
            const std::size_t end = text.find("]]>", at + 9);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            out.append(text.substr(at + 9, end - at - 9));
            at = end + 3;
            continue;
        }
        const char c = text[at];
        if (c != '&') {
            out += c;
            ++at;
            continue;
        }
        const std::size_t semicolon = text.find(';', at);
        if (semicolon == std::string_view::npos || semicolon - at > 10) {
            return std::nullopt;
        }
        const std::string_view entity = text.substr(at + 1, semicolon - at - 1);
        if (entity == "amp") {
            out += '&';
        } else if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t codePoint = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                      codePoint, hex ? 16 : 10);
            if (error != std::errc() || end != digits.data() + digits.size() || codePoint == 0 ||
                codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                return std::nullopt;
            }
            AppendUtf8(out, codePoint);
        } else {
            return std::nullopt;
        }
        at = semicolon + 1;
    }
    return out;
}

std::optional<std::string> GpxReader::Feed(std::string_view line, const WaypointSink& sink) {
    if (!pending_.empty()) {
        pending_ += '\n';
    }
    pending_.append(WithoutElementPrefixes(line));
    while (true) {
        if (!sawGpx_ && pending_.find("<gpx") != std::string::npos) {
            sawGpx_ = true;
        }
        const std::size_t start = pending_.find("<wpt");
        if (start == std::string::npos) {
            // Keep only what could begin a waypoint's tag.
            const std::size_t open = pending_.rfind('<');
            pending_.erase(0, open == std::string::npos ? pending_.size() : open);
            if (pending_.size() > kLongestWaypoint) {
                return "a markup tag longer than " + std::to_string(kLongestWaypoint) + " bytes";
            }
            return std::nullopt;
        }
        const std::size_t tagEnd = pending_.find('>', start);
        std::size_t end = std::string::npos;
        if (tagEnd != std::string::npos) {
            if (pending_[tagEnd - 1] == '/') {
                end = tagEnd + 1;
            } else {
                const std::size_t close = pending_.find("</wpt>", tagEnd);
                end = close == std::string::npos ? close : close + 6;
            }
        }
        if (end == std::string::npos) {
            pending_.erase(0, start);
            if (pending_.size() > kLongestWaypoint) {
                return "a <wpt> element longer than " + std::to_string(kLongestWaypoint) +
                       " bytes (no </wpt>?)";
            }
            return std::nullopt;
        }
        if (std::optional<std::string> problem =
                Waypoint(std::string_view(pending_).substr(start, end - start), sink)) {
            return problem;
        }
        pending_.erase(0, end);
    }
}

std::optional<std::string> GpxReader::Waypoint(std::string_view element, const WaypointSink& sink) {
    const std::size_t tagEnd = element.find('>');
    const std::string_view tag = element.substr(0, tagEnd);
    const std::optional<std::string> latitudeText = Attribute(tag, "lat");
    const std::optional<std::string> longitudeText = Attribute(tag, "lon");
    const std::optional<double> latitude = latitudeText ? ReadDecimal(*latitudeText) : std::nullopt;
    const std::optional<double> longitude =
        longitudeText ? ReadDecimal(*longitudeText) : std::nullopt;
    if (!latitude || !longitude) {
        return std::string("a <wpt> without a decimal lat and lon");
    }
    GpxWaypoint waypoint;
    waypoint.latitude = *latitude;
    waypoint.longitude = *longitude;
    const std::string_view body = element.substr(tagEnd + 1);
    waypoint.name = Child(body, "name").value_or("");
    if (const std::optional<std::string> elevation = Child(body, "ele")) {
        waypoint.elevationMetres = ReadDecimal(Trimmed(*elevation));
    }
    if (const std::optional<std::string> value = Child(body, "value")) {
        waypoint.value = ReadInteger(Trimmed(*value));
    }
    waypoint.region = Child(body, "region").value_or("");
    waypoint.type = Child(body, "type").value_or("");
    waypoint.symbol = Child(body, "sym").value_or("");
    ++count_;
    sink(waypoint);
    return std::nullopt;
}

std::optional<std::string> GpxReader::Finish() const {
    if (pending_.find("<wpt") != std::string::npos) {
        return std::string("the file ends inside a <wpt> element (a truncated file?)");
    }
    if (!sawGpx_) {
        return std::string("no <gpx> element: not a GPX file");
    }
    return std::nullopt;
}

}  // namespace lumeridan
