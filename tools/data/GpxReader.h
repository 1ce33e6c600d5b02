#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumeridan {

// One <wpt> of a GPX file: its lat and lon attributes, and the texts of its name, ele, type and
// sym elements, entities replaced; and the value and region the flight log export adds among
// its extensions.
struct GpxWaypoint {
    double latitude = 0.0;
    double longitude = 0.0;
    std::string name;
    std::optional<double> elevationMetres;
    std::string type;
    std::string symbol;
    std::optional<std::int64_t> value;
    std::string region;
};

// Finds the waypoints of a GPX document given a line at a time. Only what waypoints need of XML
// is read: elements, attributes in either quote, the five named entities, character references
// and CDATA sections. Elements are known by their local names, with or without a namespace prefix
// (<gpx:wpt>). Text outside waypoints (tracks, routes, metadata) is passed over without
// being kept.
class GpxReader {
  public:
    using WaypointSink = std::function<void(const GpxWaypoint&)>;

    // Returns a problem, saying what is wrong, or nothing.
    std::optional<std::string> Feed(std::string_view line, const WaypointSink& sink);
    // After the last line: a waypoint left open is a problem (a truncated file).
    std::optional<std::string> Finish() const;

    std::size_t WaypointCount() const { return count_; }

  private:
    std::optional<std::string> Waypoint(std::string_view element, const WaypointSink& sink);

    std::string pending_;
    bool sawGpx_ = false;
    std::size_t count_ = 0;
};

// The text with entities and character references replaced and CDATA sections opened; nothing
// when a reference is not understood.
std::optional<std::string> XmlText(std::string_view text);

}  // namespace lumeridan
