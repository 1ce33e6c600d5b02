#include "tools/data/log/FlightLogExport.h"

#include <array>
#include <charconv>
#include <set>
#include <tuple>

#include "app/flightlog/FlightLog.h"

namespace lumeridan {

namespace {

constexpr const char* kHeader =
    "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
    "landmark_longitude,line";
constexpr std::array<const char*, 12> kColumnNames{
    "utc",    "latitude", "longitude",         "altitude_ft",        "heading", "kind", "name",
    "region", "value",    "landmark_latitude", "landmark_longitude", "line"};
constexpr double kMetresPerFoot = 0.3048;
constexpr double kFeetPerMetre = 1.0 / kMetresPerFoot;

bool ReadDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadInteger(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(text.data(), result.ptr);
}

// Landmark texts are the data files' bytes: UTF-8 stays as it is, anything else is taken as
// Latin-1, so that the XML is always well formed. Control characters XML forbids are dropped.
std::string Utf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (byte < 0x80) {
            length = 1;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid) {
            if (length > 1 || byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') {
                out.append(text.substr(i, length));
            }
            i += length;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
            ++i;
        }
    }
    return out;
}

std::string Xml(std::string_view text) {
    std::string out;
    for (char c : Utf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// GPX wants longitudes below 180; the simulator may say 180 for the antimeridian.
double GpxLongitude(double longitude) {
    return longitude >= 180.0 ? longitude - 360.0 : longitude;
}

std::string Where(double latitude, double longitude) {
    return "lat=\"" + Fixed(latitude, 6) + "\" lon=\"" + Fixed(GpxLongitude(longitude), 6) + "\"";
}

// A blank line, as a spreadsheet may leave between rows.
bool IsBlank(const std::vector<std::string>& record) {
    return record.size() == 1 && record.front().empty();
}

// One row into line; why it cannot be read, or nothing.
std::optional<std::string> ReadRow(const std::vector<std::string>& fields, LoggedLine& line) {
    if (fields.size() != kColumnNames.size()) {
        return std::to_string(fields.size()) + (fields.size() == 1 ? " column" : " columns") +
               ", not " + std::to_string(kColumnNames.size());
    }
    line = LoggedLine{.utc = fields[0],
                      .kind = fields[5],
                      .name = fields[6],
                      .region = fields[7],
                      .line = fields[11]};
    const std::array<std::pair<std::size_t, double*>, 6> decimals{{{1, &line.latitude},
                                                                   {2, &line.longitude},
                                                                   {3, &line.altitudeFt},
                                                                   {4, &line.heading},
                                                                   {9, &line.landmarkLatitude},
                                                                   {10, &line.landmarkLongitude}}};
    for (const auto& [column, value] : decimals) {
        if (!ReadDouble(fields[column], *value)) {
            return std::string("column ") + kColumnNames[column] + ": \"" + fields[column] +
                   "\" is not a number";
        }
    }
    if (!ReadInteger(fields[8], line.value)) {
        return std::string("column value: \"") + fields[8] + "\" is not a whole number";
    }
    return std::nullopt;
}

bool IsMountain(const LoggedLine& line) {
    return line.kind.find("mountain") != std::string::npos;
}

bool IsCity(const LoggedLine& line) {
    return line.kind.find("city") != std::string::npos;
}

const char* UserpointType(const LoggedLine& line) {
    if (IsCity(line)) {
        return "Settlement";
    }
    return IsMountain(line) ? "Mountain" : "POI";
}

// A mountain's value is its height in metres, another's its elevation in feet; a city has none.
std::string UserpointElevationFt(const LoggedLine& line) {
    if (IsMountain(line)) {
        return Fixed(static_cast<double>(line.value) * kFeetPerMetre, 0);
    }
    return IsCity(line) ? "0" : std::to_string(line.value);
}

// A userpoint has no column for a population: the tags carry it.
std::string UserpointTags(const LoggedLine& line) {
    std::string tags = "Lumeridan " + line.kind;
    if (IsCity(line)) {
        tags += ", population " + std::to_string(line.value);
    }
    return tags;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const FlightLogProblem& problem) {
    return out << "line " << problem.line << ": " << problem.reason;
}

CsvText ParseCsv(std::string_view text) {
    CsvText csv;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    std::size_t line = 1;
    std::size_t recordLine = 1;
    std::size_t quoteLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A line ends at LF, and at a CR that no LF follows.
        const bool lineEnd =
            c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        line += lineEnd ? 1 : 0;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                ++line;
            }
            record.push_back(std::move(field));
            field.clear();
            csv.records.push_back(std::move(record));
            csv.recordLines.push_back(recordLine);
            record.clear();
            fieldStarted = false;
            recordLine = line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        csv.openQuoteLine = quoteLine;
    } else if (fieldStarted || !field.empty()) {
        record.push_back(std::move(field));
        csv.records.push_back(std::move(record));
        csv.recordLines.push_back(recordLine);
    }
    return csv;
}

FlightLogReading ReadFlightLog(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);  // a spreadsheet's save
    }
    const CsvText csv = ParseCsv(text);
    std::size_t first = 0;
    while (first < csv.records.size() && IsBlank(csv.records[first])) {
        ++first;
    }
    if (first == csv.records.size()) {
        return {{}, FlightLogProblem{1, "no header row"}, {}};
    }
    std::string header;
    for (const std::string& column : csv.records[first]) {
        header += (header.empty() ? "" : ",") + column;
    }
    if (header != kHeader) {
        return {{}, FlightLogProblem{csv.recordLines[first], "not a flight log's header"}, {}};
    }
    FlightLogReading reading;
    for (std::size_t row = first + 1; row < csv.records.size(); ++row) {
        if (IsBlank(csv.records[row])) {
            continue;
        }
        LoggedLine line;
        if (std::optional<std::string> problem = ReadRow(csv.records[row], line)) {
            reading.leftOut.push_back({csv.recordLines[row], std::move(*problem)});
        } else {
            reading.lines.push_back(std::move(line));
        }
    }
    if (csv.openQuoteLine) {
        reading.leftOut.push_back({*csv.openQuoteLine,
                                   "a quoted field opened here is never closed (the log was cut "
                                   "short?)"});
    }
    return reading;
}

void WriteGpx(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"Lumeridan\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:lumeridan=\"urn:lumeridan:landmark\" "
           "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
           "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
    out << "  <metadata>\n    <name>" << Xml(name) << "</name>\n";
    if (!lines.empty()) {
        out << "    <time>" << Xml(lines.front().utc) << "</time>\n";
    }
    out << "  </metadata>\n";
    for (const LoggedLine& line : lines) {
        out << "  <wpt " << Where(line.landmarkLatitude, line.landmarkLongitude) << ">\n";
        if (IsMountain(line)) {
            out << "    <ele>" << line.value << "</ele>\n";
        }
        out << "    <time>" << Xml(line.utc) << "</time>\n"
            << "    <name>" << Xml(line.name) << "</name>\n"
            << "    <desc>" << Xml(line.line) << "</desc>\n"
            << "    <type>" << Xml(line.kind)
            << "</type>\n"
            // What the landmark files hold beyond GPX, for "lumeridan-data import".
            << "    <extensions>\n"
            << "      <lumeridan:value>" << line.value << "</lumeridan:value>\n"
            << "      <lumeridan:region>" << Xml(line.region) << "</lumeridan:region>\n"
            << "    </extensions>\n"
            << "  </wpt>\n";
    }
    out << "  <trk>\n    <name>" << Xml(name) << "</name>\n    <trkseg>\n";
    for (const LoggedLine& line : lines) {
        out << "      <trkpt " << Where(line.latitude, line.longitude) << ">\n"
            << "        <ele>" << Fixed(line.altitudeFt * kMetresPerFoot, 1) << "</ele>\n"
            << "        <time>" << Xml(line.utc) << "</time>\n"
            << "      </trkpt>\n";
    }
    out << "    </trkseg>\n  </trk>\n</gpx>\n";
}

void WriteUserpoints(const std::vector<LoggedLine>& lines, const std::string& source,
                     std::ostream& out) {
    // A place announced again, or under another kind, is still one place on the map.
    std::set<std::tuple<std::string, double, double>> written;
    for (const LoggedLine& line : lines) {
        if (!written.insert({line.name, line.landmarkLatitude, line.landmarkLongitude}).second) {
            continue;
        }
        // Type, Name, Ident, Latitude, Longitude, Elevation, Magnetic declination, Tags,
        // Description, Region, Visible from, Last edit, Import filename. The type, elevation,
        // tags and region are what "lumeridan-data import" reads back as the same landmark.
        out << UserpointType(line) << "," << CsvField(line.name) << ",,"
            << Fixed(line.landmarkLatitude, 6) << "," << Fixed(line.landmarkLongitude, 6) << ","
            << UserpointElevationFt(line) << ",0," << CsvField(UserpointTags(line)) << ","
            << CsvField(line.line) << "," << CsvField(line.region) << ",250," << CsvField(line.utc)
            << "," << CsvField(source) << "\r\n";
    }
}

void WriteKml(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n  <Document>\n    <name>"
        << Xml(name) << "</name>\n";
    out << "    <Placemark>\n      <name>" << Xml(name)
        << "</name>\n      <LineString>\n        <altitudeMode>absolute</altitudeMode>\n"
           "        <coordinates>";
    for (const LoggedLine& line : lines) {
        out << Fixed(line.longitude, 6) << "," << Fixed(line.latitude, 6) << ","
            << Fixed(line.altitudeFt * kMetresPerFoot, 1) << " ";
    }
    out << "</coordinates>\n      </LineString>\n    </Placemark>\n";
    for (const LoggedLine& line : lines) {
        out << "    <Placemark>\n      <name>" << Xml(line.name) << "</name>\n"
            << "      <description>" << Xml(line.line) << "</description>\n"
            << "      <TimeStamp><when>" << Xml(line.utc) << "</when></TimeStamp>\n"
            << "      <Point><coordinates>" << Fixed(line.landmarkLongitude, 6) << ","
            << Fixed(line.landmarkLatitude, 6) << ",0</coordinates></Point>\n"
            << "    </Placemark>\n";
    }
    out << "  </Document>\n</kml>\n";
}

}  // namespace lumeridan
