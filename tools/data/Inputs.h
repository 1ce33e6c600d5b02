#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/data/Landmark.h"

namespace lumeridan {

// The kinds of input import reads.
enum class InputFormat {
    GeoNames,              // a GeoNames table dump: cities500.txt ... allCountries.txt, XX.txt
    GeoNamesAdmin1,        // GeoNames admin1CodesASCII.txt: region names
    GeoNamesCountries,     // GeoNames countryInfo.txt: country names
    OurAirports,           // OurAirports airports.csv
    OurAirportsRegions,    // OurAirports regions.csv: region names
    OurAirportsCountries,  // OurAirports countries.csv: country names
    Userpoints,            // a Little Navmap userpoint CSV
    Gpx,                   // GPX waypoints
    OurAirportsRunways,    // OurAirports runways.csv: the airports' runway lengths
    Apt,                   // X-Plane's or FlightGear's apt.dat
};

// The --format names, in the order above.
const char* InputFormatName(InputFormat format);
std::optional<InputFormat> InputFormatNamed(std::string_view name);
// The formats whose files only complete the others: region and country names, runway lengths.
bool GivesNamesOnly(InputFormat format);
// The kinds a format can give, for refusing early to overwrite a file.
std::vector<LandmarkKind> KindsOf(InputFormat format);
// Who made the data and on what terms, for the files' headers.
const char* LicenceOf(InputFormat format);

// The format of a file from its first bytes (a few KiB are enough); nothing when unknown.
std::optional<InputFormat> DetectFormat(std::string_view start);

// What the parsers take of a source.
struct SourceChoices {
    // GeoNames class T codes; looked up by a line's view, without a copy.
    std::set<std::string, std::less<>> featureCodes{"MT", "PK", "VLC"};
    std::set<std::string> airportTypes{"medium_airport", "large_airport"};
    bool useTerrainModel = true;  // a peak without elevation takes the terrain model's value
};

// Region and country names and the airports' runway lengths, filled from the files that complete
// the others and used by the landmark files.
struct PlaceNames {
    std::unordered_map<std::string, std::string> admin1;     // "CH.ZH" -> "Zurich"
    std::unordered_map<std::string, std::string> countries;  // "CH" -> "Switzerland"
    std::unordered_map<std::string, std::string> regions;    // "CH-ZH" -> "Zurich"
    // The longest open runway of each OurAirports ident in feet: "LSZH" -> 12139. Once a runways
    // file was read, an airport's value is its longest runway (0 when none is listed).
    std::unordered_map<std::string, std::int32_t> longestRunwayFeet;
    bool runwaysRead = false;

    // "Zurich, Switzerland"; codes stand for the names that are not known.
    std::string GeoNamesRegion(std::string_view country, std::string_view admin1) const;
    std::string AirportRegion(std::string_view country, std::string_view region) const;
};

// Reads one input line after another and hands each landmark it gives to a sink. Lines come
// without their line end; a problem ends the input.
class InputParser {
  public:
    virtual ~InputParser() = default;
    virtual std::optional<std::string> Line(std::string_view line, const LandmarkSink& sink) = 0;
    // After the last line; lastLineUnended tells that the input did not end with a line end.
    virtual std::optional<std::string> Finish(bool lastLineUnended) = 0;
    // How many lines before the last one began what Finish found left open (a quoted field): the
    // problem is told at that line.
    virtual std::uint64_t OpenedLinesAgo() const { return 0; }
    // The terms the file itself states, after the last line; "" when the format's own apply.
    virtual std::string Licence() const { return {}; }
    // How the file was read where it is worth a line in the header, after the last line; "".
    virtual std::string Remark() const { return {}; }
};

// A parser for format; names is filled by the name formats and read by the others, and must
// outlive the parser.
std::unique_ptr<InputParser> MakeParser(InputFormat format, const SourceChoices& choices,
                                        PlaceNames& names);

// The fields of one CSV record (RFC 4180: quotes around a field, "" for a quote in it). A record
// may run over several lines: Add gives false while a quote is open.
class CsvRecord {
  public:
    bool Add(std::string_view line);
    const std::vector<std::string>& Fields() const { return fields_; }
    bool Open() const { return open_; }
    void Clear();

  private:
    std::vector<std::string> fields_;
    bool open_ = false;
};

// Splits line at each tab into fields (views into line); false when there are not exactly count.
bool SplitTabs(std::string_view line, std::size_t count, std::vector<std::string_view>& fields);

// text without the blanks and tabs before and after it.
std::string_view TrimBlanks(std::string_view text);

// Whole number and decimal readings of a field: nothing unless the whole field is the number.
std::optional<std::int64_t> ReadInteger(std::string_view text);
std::optional<double> ReadDecimal(std::string_view text);

}  // namespace lumeridan
