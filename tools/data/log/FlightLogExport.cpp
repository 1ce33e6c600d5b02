#include "tools/data/log/FlightLogExport.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "app/flightlog/FlightLog.h"
#include "app/options/OptionTable.h"

namespace lumeridan {

namespace {

constexpr const char* kHeader =
    "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
    "landmark_longitude,line";
constexpr std::size_t kColumns = 12;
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

bool IsMountain(const LoggedLine& line) {
    return line.kind.find("mountain") != std::string::npos;
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (fieldStarted || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

FlightLogReading ReadFlightLog(std::string_view text) {
    const auto records = ParseCsv(text);
    if (!records) {
        return {{}, "a quoted field is never closed"};
    }
    if (records->empty()) {
        return {{}, "line 1: no header row"};
    }
    std::string header;
    for (const std::string& column : records->front()) {
        header += (header.empty() ? "" : ",") + column;
    }
    if (header != kHeader) {
        return {{}, "line 1: not a flight log's header"};
    }
    FlightLogReading reading;
    for (std::size_t row = 1; row < records->size(); ++row) {
        const std::vector<std::string>& fields = (*records)[row];
        const std::string where = "row " + std::to_string(row) + ": ";
        if (fields.size() != kColumns) {
            return {{}, where + std::to_string(fields.size()) + " columns, not 12"};
        }
        LoggedLine line{.utc = fields[0],
                        .kind = fields[5],
                        .name = fields[6],
                        .region = fields[7],
                        .line = fields[11]};
        if (!ReadDouble(fields[1], line.latitude) || !ReadDouble(fields[2], line.longitude) ||
            !ReadDouble(fields[3], line.altitudeFt) || !ReadDouble(fields[4], line.heading) ||
            !ReadInteger(fields[8], line.value) || !ReadDouble(fields[9], line.landmarkLatitude) ||
            !ReadDouble(fields[10], line.landmarkLongitude)) {
            return {{}, where + "a number is not a number"};
        }
        reading.lines.push_back(std::move(line));
    }
    return reading;
}

void WriteGpx(const std::vector<LoggedLine>& lines, const std::string& name, std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"Lumeridan\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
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
            << "    <type>" << Xml(line.kind) << "</type>\n"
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
        const double elevationFt = IsMountain(line) ? line.value * kFeetPerMetre : 0.0;
        // Type, Name, Ident, Latitude, Longitude, Elevation, Magnetic declination, Tags,
        // Description, Region, Visible from, Last edit, Import filename.
        out << "POI," << CsvField(line.name) << ",," << Fixed(line.landmarkLatitude, 6) << ","
            << Fixed(line.landmarkLongitude, 6) << "," << Fixed(elevationFt, 0) << ",0,"
            << CsvField("Lumeridan " + line.kind) << "," << CsvField(line.line) << ",,250,"
            << CsvField(line.utc) << "," << CsvField(source) << "\r\n";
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

int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string gpx;
    std::string userpoints;
    std::string kml;
    bool help = false;
    OptionTable table;
    const auto keep = [](std::string& target) {
        return [&target](const std::string& value) {
            if (value.empty()) {
                return std::optional<std::string>("a file name is needed");
            }
            target = value;
            return std::optional<std::string>();
        };
    };
    table.Value("gpx", "FILE", "the flight as a GPX 1.1 track, the landmarks as waypoints",
                keep(gpx));
    table.Value("userpoints", "FILE", "the landmarks as Little Navmap userpoints (CSV)",
                keep(userpoints));
    table.Value("kml", "FILE", "the flight and its landmarks as KML for Google Earth", keep(kml));
    table.Flag("help", "show this help", [&help] { help = true; });
    std::vector<std::string> positional;
    if (const auto problem = table.Parse(arguments, &positional)) {
        err << "log: " << *problem << "\n";
        return 2;
    }
    if (help) {
        out << "usage: lumeridan-data log FLIGHT.csv [options]\n" << table.Help();
        return 0;
    }
    if (positional.size() != 1) {
        err << "log: give one flight log (FLIGHT.csv)\n";
        return 2;
    }
    if (gpx.empty() && userpoints.empty() && kml.empty()) {
        err << "log: nothing to write; give --gpx, --userpoints or --kml\n";
        return 2;
    }
    const std::string& flight = positional.front();
    std::ifstream in(flight, std::ios::binary);
    if (!in) {
        err << "log: " << flight << ": cannot be read\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const FlightLogReading reading = ReadFlightLog(text.str());
    if (reading.error) {
        err << "log: " << flight << ": " << *reading.error << "\n";
        return 2;
    }
    const std::string name = std::filesystem::path(flight).stem().string();
    const std::string source = std::filesystem::path(flight).filename().string();
    int status = 0;
    const auto write = [&](const std::string& path,
                           const std::function<void(std::ostream&)>& writer) {
        if (path.empty()) {
            return;
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) {
            writer(file);
            file.flush();
        }
        if (!file) {
            err << "log: " << path << ": cannot be written\n";
            status = 1;
        }
    };
    write(gpx, [&](std::ostream& o) { WriteGpx(reading.lines, name, o); });
    write(userpoints, [&](std::ostream& o) { WriteUserpoints(reading.lines, source, o); });
    write(kml, [&](std::ostream& o) { WriteKml(reading.lines, name, o); });
    return status;
}

}  // namespace lumeridan
