#pragma once

#include <cstddef>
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

// Something wrong with a row of a flight log, or with the file as a whole.
struct FlightLogProblem {
    std::size_t line = 0;  // the line of the file it is on, from 1
    std::string reason;
};
// "line N: reason".
std::ostream& operator<<(std::ostream& out, const FlightLogProblem& problem);

struct FlightLogReading {
    std::vector<LoggedLine> lines;
    // Not a flight log at all; the lines are then empty.
    std::optional<FlightLogProblem> error;
    // The rows that could not be read and were left out, each with why.
    std::vector<FlightLogProblem> leftOut;
};

// The records of RFC 4180 text: quoted fields may hold commas, quotes and line breaks; CRLF and
// LF both end a record.
struct CsvText {
    std::vector<std::vector<std::string>> records;
    std::vector<std::size_t> recordLines;  // the line each record starts on, from 1
    // The line of a quote never closed: the text was cut inside a field. The records are the
    // whole ones before it.
    std::optional<std::size_t> openQuoteLine;
};
CsvText ParseCsv(std::string_view text);

// Reads a flight log: the header row exactly as the log writes it, then one line a row. A byte
// order mark and blank lines are passed over; a row that cannot be read, such as the last one of
// a log cut short, is left out and told in leftOut.
FlightLogReading ReadFlightLog(std::string_view text);

// The flight as a GPX 1.1 track, each announced landmark a waypoint with the line as its
// description. name is the track's name.
void WriteGpx(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out);
// The landmarks as Little Navmap userpoints (its CSV import format), one a place.
void WriteUserpoints(const std::vector<LoggedLine>& lines, const std::string& source,
                     std::ostream& out);
// The flight as KML for Google Earth: the track as a line, the landmarks as placemarks.
void WriteKml(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out);

}  // namespace lumeridan
