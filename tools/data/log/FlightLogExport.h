#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lumeridan {

// One row of a flight log (app/flightlog), as read back.
struct LoggedLine {
    std::string utc;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitudeFt = 0.0;
    double heading = 0.0;
    std::string kind;
    std::string name;
    std::string region;
    std::int64_t value = 0;
    double landmarkLatitude = 0.0;
    double landmarkLongitude = 0.0;
    std::string line;
};

struct FlightLogReading {
    std::vector<LoggedLine> lines;
    std::optional<std::string> error;  // "line N: why"; the lines are then empty
};

// The records of RFC 4180 text: quoted fields may hold commas, quotes and line breaks; CRLF and
// LF both end a record. Returns nothing for text that is not well formed (a quote left open).
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text);

// Reads a flight log: the header row exactly as the log writes it, then one line a row.
FlightLogReading ReadFlightLog(std::string_view text);

// The flight as a GPX 1.1 track, each announced landmark a waypoint with the line as its
// description. name is the track's name.
void WriteGpx(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out);
// The landmarks as Little Navmap userpoints (its CSV import format), one a place.
void WriteUserpoints(const std::vector<LoggedLine>& lines, const std::string& source,
                     std::ostream& out);
// The flight as KML for Google Earth: the track as a line, the landmarks as placemarks.
void WriteKml(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out);

// lumeridan-data log FLIGHT.csv [--gpx OUT.gpx] [--userpoints OUT.csv] [--kml OUT.kml]; arguments
// come without the program and subcommand names. Returns 0, 1 when an output cannot be written,
// 2 for bad arguments or a flight log that cannot be read.
int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace lumeridan
