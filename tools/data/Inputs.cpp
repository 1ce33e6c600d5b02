#include "tools/data/Inputs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "tools/data/AptReader.h"
#include "tools/data/GpxReader.h"
#include "tools/data/TabScan.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

namespace {

constexpr double kMetresPerFoot = 0.3048;

struct FormatInfo {
    InputFormat format;
    const char* name;
    const char* licence;
};

constexpr std::array<FormatInfo, 10> kFormats{{
    {InputFormat::GeoNames, "geonames",
     "GeoNames (www.geonames.org), CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)"},
    {InputFormat::GeoNamesAdmin1, "geonames-admin1",
     "GeoNames (www.geonames.org), CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)"},
    {InputFormat::GeoNamesCountries, "geonames-countries",
     "GeoNames (www.geonames.org), CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)"},
    {InputFormat::OurAirports, "ourairports", "OurAirports (ourairports.com), public domain"},
    {InputFormat::OurAirportsRegions, "ourairports-regions",
     "OurAirports (ourairports.com), public domain"},
    {InputFormat::OurAirportsCountries, "ourairports-countries",
     "OurAirports (ourairports.com), public domain"},
    {InputFormat::Userpoints, "userpoints", "your own userpoints: the licence their author gave"},
    {InputFormat::Gpx, "gpx", "your own waypoints: the licence their author gave"},
    {InputFormat::OurAirportsRunways, "ourairports-runways",
     "OurAirports (ourairports.com), public domain"},
    // The file's header states its own (GPL for X-Plane's and FlightGear's); this stands where
    // it states none.
    {InputFormat::Apt, "apt", "the licence of the apt.dat file's author (its header names none)"},
}};

const FormatInfo& InfoOf(InputFormat format) {
    return kFormats[static_cast<std::size_t>(format)];
}

std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Rounded(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return Saturated(static_cast<std::int64_t>(std::clamp(std::round(value), -3e9, 3e9)));
}

std::string LineProblem(std::string_view what) {
    return std::string(what);
}

// ---- GeoNames

enum GeoNamesColumn {
    kGeoName = 1,
    kGeoLatitude = 4,
    kGeoLongitude = 5,
    kGeoClass = 6,
    kGeoCode = 7,
    kGeoCountry = 8,
    kGeoAdmin1 = 10,
    kGeoPopulation = 14,
    kGeoElevation = 15,
    kGeoTerrain = 16,
    kGeoColumns = 19,
};

// Populated places that are no town of their own today: historical, abandoned, destroyed, and
// sections of a bigger place.
bool IsLivingPlace(std::string_view code) {
    return code.substr(0, 3) == "PPL" && code != "PPLH" && code != "PPLQ" && code != "PPLW" &&
           code != "PPLX";
}

// The fields of a GeoNames line, cut at the tabs a scan found. A line is cut as far as its feature
// code first, as that rules most lines out, and cut on only when it is taken. A scan stops at the
// tab after the last column, so a line with more columns than the dump's counts as having one
// more.
class GeoNamesFields {
  public:
    GeoNamesFields() : findTabs_(TabFinderOf(ChosenLineScan())) {}

    // Cuts line as far as its feature code; how many columns it has, up to kGeoCode + 2.
    std::size_t CutToCode(std::string_view line) {
        line_ = line;
        found_ = findTabs_(line, 0, kGeoCode + 1, tabs_.data());
        return found_ + 1;
    }

    // Cuts the rest of the line; how many columns it has, up to kGeoColumns + 1.
    std::size_t CutRest() {
        if (found_ == kGeoCode + 1) {
            found_ +=
                findTabs_(line_, tabs_[kGeoCode] + 1, kGeoColumns - found_, tabs_.data() + found_);
        }
        return found_ + 1;
    }

    std::string_view operator[](std::size_t column) const {
        const std::size_t begin = column == 0 ? 0 : tabs_[column - 1] + 1;
        const std::size_t end = column < found_ ? tabs_[column] : line_.size();
        return line_.substr(begin, end - begin);
    }

  private:
    TabFinder findTabs_;
    std::string_view line_;
    std::array<std::size_t, kGeoColumns> tabs_{};
    std::size_t found_ = 0;
};

class GeoNamesParser final : public InputParser {
  public:
    GeoNamesParser(const SourceChoices& choices, const PlaceNames& names)
        : choices_(choices), names_(names) {}

    std::optional<std::string> Line(std::string_view line, const LandmarkSink& sink) override {
        // Most lines are neither a place nor a chosen terrain feature: they are ruled out by their
        // class and code, and only the first line and those taken must have every column.
        const std::size_t columnsToCode = fields_.CutToCode(line);
        if (columnsToCode < kGeoCode + 1) {
            return ColumnProblem(columnsToCode);
        }
        if (first_) {
            if (const std::size_t columns = fields_.CutRest(); columns != kGeoColumns) {
                return ColumnProblem(columns);
            }
            first_ = false;
        }
        const std::string_view featureClass = fields_[kGeoClass];
        const bool city = featureClass == "P" && IsLivingPlace(fields_[kGeoCode]);
        const bool mountain =
            featureClass == "T" && choices_.featureCodes.count(fields_[kGeoCode]) != 0;
        if (!city && !mountain) {
            return std::nullopt;
        }
        if (const std::size_t columns = fields_.CutRest(); columns != kGeoColumns) {
            return ColumnProblem(columns);
        }
        Landmark landmark;
        if (city) {
            const std::optional<std::int64_t> population = ReadInteger(fields_[kGeoPopulation]);
            if (!population || *population <= 0) {
                return std::nullopt;
            }
            landmark.kind = LandmarkKind::City;
            landmark.value = Saturated(*population);
        } else {
            std::optional<std::int64_t> elevation = ReadInteger(fields_[kGeoElevation]);
            if (!elevation && choices_.useTerrainModel) {
                // -9999 is the terrain model's "no data" (the sea, mostly).
                elevation = ReadInteger(fields_[kGeoTerrain]);
                if (elevation && *elevation == -9999) {
                    elevation.reset();
                }
            }
            if (!elevation) {
                return std::nullopt;
            }
            landmark.kind = LandmarkKind::Mountain;
            landmark.value = Saturated(*elevation);
        }
        const std::optional<double> latitude = ReadDecimal(fields_[kGeoLatitude]);
        const std::optional<double> longitude = ReadDecimal(fields_[kGeoLongitude]);
        if (!latitude || !longitude) {
            return LineProblem("latitude or longitude is not a decimal number");
        }
        landmark.latitude = *latitude;
        landmark.longitude = *longitude;
        // Made at its own size, as it is kept: an assignment would leave room to grow.
        landmark.name = std::string(fields_[kGeoName]);
        landmark.country = fields_[kGeoCountry];
        landmark.region = names_.GeoNamesRegion(fields_[kGeoCountry], fields_[kGeoAdmin1]);
        sink(std::move(landmark));
        return std::nullopt;
    }

    std::optional<std::string> Finish(bool lastLineUnended) override {
        // The dumps end with a line end; a file that does not was cut short.
        if (lastLineUnended) {
            return std::string("the last line has no line end: a truncated download?");
        }
        return std::nullopt;
    }

  private:
    static std::string ColumnProblem(std::size_t columns) {
        return std::to_string(columns) + " tab-separated columns where " +
               std::to_string(kGeoColumns) + " are expected (a truncated or different file?)";
    }

    const SourceChoices& choices_;
    const PlaceNames& names_;
    GeoNamesFields fields_;
    bool first_ = true;
};

// admin1CodesASCII.txt: "CH.ZH<TAB>Zurich<TAB>Zurich<TAB>2657895".
class GeoNamesAdmin1Parser final : public InputParser {
  public:
    explicit GeoNamesAdmin1Parser(PlaceNames& names) : names_(names) {}

    std::optional<std::string> Line(std::string_view line, const LandmarkSink& /*sink*/) override {
        if (line.empty()) {
            return std::nullopt;
        }
        if (!SplitTabs(line, 4, fields_)) {
            return std::to_string(fields_.size()) + " tab-separated columns where 4 are expected";
        }
        names_.admin1[std::string(fields_[0])] = std::string(fields_[1]);
        return std::nullopt;
    }
    std::optional<std::string> Finish(bool /*lastLineUnended*/) override { return std::nullopt; }

  private:
    PlaceNames& names_;
    std::vector<std::string_view> fields_;
};

// countryInfo.txt: comment lines, then ISO code in the first column and the name in the fifth.
class GeoNamesCountriesParser final : public InputParser {
  public:
    explicit GeoNamesCountriesParser(PlaceNames& names) : names_(names) {}

    std::optional<std::string> Line(std::string_view line, const LandmarkSink& /*sink*/) override {
        if (line.empty() || line.front() == '#') {
            return std::nullopt;
        }
        if (!SplitTabs(line, 19, fields_)) {
            return std::to_string(fields_.size()) + " tab-separated columns where 19 are expected";
        }
        names_.countries[std::string(fields_[0])] = std::string(fields_[4]);
        return std::nullopt;
    }
    std::optional<std::string> Finish(bool /*lastLineUnended*/) override { return std::nullopt; }

  private:
    PlaceNames& names_;
    std::vector<std::string_view> fields_;
};

// ---- CSV inputs with a header line naming their columns

// The columns a CSV input needs, found by name in its header.
class CsvColumns {
  public:
    // Reads the header; returns the first column missing.
    std::optional<std::string> Read(const std::vector<std::string>& header,
                                    std::initializer_list<const char*> needed) {
        for (std::size_t at = 0; at < header.size(); ++at) {
            index_[header[at]] = at;
        }
        for (const char* name : needed) {
            if (index_.count(name) == 0) {
                return std::string("no column \"") + name + "\" in the header line";
            }
        }
        return std::nullopt;
    }
    // The field of the named column; "" when this record is short of it or the header lacks it.
    std::string_view Of(const std::vector<std::string>& record, const char* name) const {
        const auto found = index_.find(name);
        if (found == index_.end() || found->second >= record.size()) {
            return {};
        }
        return record[found->second];
    }
    std::size_t Count() const { return index_.size(); }

  private:
    std::unordered_map<std::string, std::size_t> index_;
};

// The common part: records assembled from lines, the header first.
class CsvParser : public InputParser {
  public:
    std::optional<std::string> Line(std::string_view line, const LandmarkSink& sink) override {
        if (!record_.Open() && line.empty()) {
            return std::nullopt;
        }
        if (!record_.Add(line)) {
            ++openLines_;
            if (openLines_ > 100) {
                return LineProblem(
                    "a quoted field runs over more than 100 lines (an unpaired quote?)");
            }
            return std::nullopt;
        }
        openLines_ = 0;
        std::optional<std::string> problem = Record(record_.Fields(), sink);
        record_.Clear();
        return problem;
    }

    std::optional<std::string> Finish(bool /*lastLineUnended*/) override {
        if (record_.Open()) {
            return LineProblem("a quoted field opened here is never closed (a truncated file?)");
        }
        return std::nullopt;
    }
    std::uint64_t OpenedLinesAgo() const override {
        return record_.Open() ? static_cast<std::uint64_t>(openLines_ - 1) : 0;
    }

  protected:
    virtual std::optional<std::string> Record(const std::vector<std::string>& fields,
                                              const LandmarkSink& sink) = 0;

  private:
    CsvRecord record_;
    int openLines_ = 0;
};

class OurAirportsParser final : public CsvParser {
  public:
    OurAirportsParser(const SourceChoices& choices, const PlaceNames& names)
        : choices_(choices), names_(names) {}

  private:
    std::optional<std::string> Record(const std::vector<std::string>& fields,
                                      const LandmarkSink& sink) override {
        if (columns_.Count() == 0) {
            return columns_.Read(fields, {"ident", "type", "name", "latitude_deg", "longitude_deg",
                                          "elevation_ft", "iso_country", "iso_region"});
        }
        if (fields.size() < columns_.Count()) {
            return std::to_string(fields.size()) + " fields where " +
                   std::to_string(columns_.Count()) + " are expected";
        }
        if (choices_.airportTypes.count(std::string(columns_.Of(fields, "type"))) == 0) {
            return std::nullopt;
        }
        const std::optional<double> latitude = ReadDecimal(columns_.Of(fields, "latitude_deg"));
        const std::optional<double> longitude = ReadDecimal(columns_.Of(fields, "longitude_deg"));
        if (!latitude || !longitude) {
            return LineProblem("latitude_deg or longitude_deg is not a decimal number");
        }
        Landmark landmark;
        landmark.kind = LandmarkKind::Other;
        landmark.latitude = *latitude;
        landmark.longitude = *longitude;
        landmark.value = ValueOf(fields);
        // The code pilots know it by: ICAO's where the file has it, else the GPS code, else
        // OurAirports' own.
        std::string_view code = columns_.Of(fields, "icao_code");
        if (code.empty()) {
            code = columns_.Of(fields, "gps_code");
        }
        if (code.empty()) {
            code = columns_.Of(fields, "ident");
        }
        landmark.name = std::string(columns_.Of(fields, "name"));
        if (!code.empty()) {
            landmark.name += " (" + std::string(code) + ")";
        }
        landmark.country = columns_.Of(fields, "iso_country");
        landmark.region = names_.AirportRegion(landmark.country, columns_.Of(fields, "iso_region"));
        sink(std::move(landmark));
        return std::nullopt;
    }

    // The longest runway once runways.csv was read, else the field elevation.
    std::int32_t ValueOf(const std::vector<std::string>& fields) const {
        if (!names_.runwaysRead) {
            return Saturated(ReadInteger(columns_.Of(fields, "elevation_ft")).value_or(0));
        }
        const auto runway =
            names_.longestRunwayFeet.find(std::string(columns_.Of(fields, "ident")));
        return runway != names_.longestRunwayFeet.end() ? runway->second : 0;
    }

    const SourceChoices& choices_;
    const PlaceNames& names_;
    CsvColumns columns_;
};

// runways.csv: each runway's airport_ident, length_ft and whether it is closed.
class OurAirportsRunwaysParser final : public CsvParser {
  public:
    explicit OurAirportsRunwaysParser(PlaceNames& names) : names_(names) {}

  private:
    std::optional<std::string> Record(const std::vector<std::string>& fields,
                                      const LandmarkSink& /*sink*/) override {
        if (columns_.Count() == 0) {
            names_.runwaysRead = true;
            return columns_.Read(fields, {"airport_ident", "length_ft", "closed"});
        }
        const std::optional<std::int64_t> feet = ReadInteger(columns_.Of(fields, "length_ft"));
        if (!feet || columns_.Of(fields, "closed") == "1") {
            return std::nullopt;  // a runway of unknown length, or one no longer used
        }
        std::int32_t& longest =
            names_.longestRunwayFeet[std::string(columns_.Of(fields, "airport_ident"))];
        longest = std::max(longest, Saturated(*feet));
        return std::nullopt;
    }

    PlaceNames& names_;
    CsvColumns columns_;
};

// regions.csv and countries.csv: "code" and "name" columns.
class OurAirportsNamesParser final : public CsvParser {
  public:
    explicit OurAirportsNamesParser(std::unordered_map<std::string, std::string>& names)
        : names_(names) {}

  private:
    std::optional<std::string> Record(const std::vector<std::string>& fields,
                                      const LandmarkSink& /*sink*/) override {
        if (columns_.Count() == 0) {
            return columns_.Read(fields, {"code", "name"});
        }
        names_[std::string(columns_.Of(fields, "code"))] = std::string(columns_.Of(fields, "name"));
        return std::nullopt;
    }

    std::unordered_map<std::string, std::string>& names_;
    CsvColumns columns_;
};

// The kind a userpoint or waypoint type stands for; anything unknown is an other landmark.
LandmarkKind KindOfType(std::string_view type) {
    std::string lower(type);
    for (char& c : lower) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const char* word : {"city", "town", "village", "settlement", "capital"}) {
        if (lower.find(word) != std::string::npos) {
            return LandmarkKind::City;
        }
    }
    for (const char* word : {"mountain", "peak", "summit", "hill", "volcano"}) {
        if (lower.find(word) != std::string::npos) {
            return LandmarkKind::Mountain;
        }
    }
    return LandmarkKind::Other;
}

// A city's population from its userpoint's tags ("..., population 12345", as the flight log
// export writes it); 0 when they name none.
std::int32_t PopulationTag(std::string_view tags) {
    constexpr std::string_view kWord = "population ";
    const std::size_t at = tags.find(kWord);
    if (at == std::string_view::npos) {
        return 0;
    }
    std::string_view digits = tags.substr(at + kWord.size());
    digits = digits.substr(0, digits.find_first_not_of("0123456789"));
    return Saturated(ReadInteger(digits).value_or(0));
}

// Little Navmap userpoints: Type, Name, Ident, Latitude, Longitude, Altitude (ft), Magnetic
// declination, Tags, Description, Region, ..., with or without a header line.
class UserpointsParser final : public CsvParser {
  private:
    std::optional<std::string> Record(const std::vector<std::string>& fields,
                                      const LandmarkSink& sink) override {
        const bool first = !started_;
        started_ = true;
        if (fields.size() < 5) {
            return std::to_string(fields.size()) + " fields where at least 5 are expected";
        }
        const std::optional<double> latitude = ReadDecimal(TrimBlanks(fields[3]));
        const std::optional<double> longitude = ReadDecimal(TrimBlanks(fields[4]));
        if (!latitude || !longitude) {
            if (first) {
                return std::nullopt;  // the header line
            }
            return LineProblem("latitude or longitude is not a decimal number");
        }
        Landmark landmark;
        landmark.kind = KindOfType(fields[0]);
        landmark.latitude = *latitude;
        landmark.longitude = *longitude;
        landmark.name = TrimBlanks(fields[1]);
        if (landmark.name.empty()) {
            landmark.name = TrimBlanks(fields[2]);
        }
        const double altitudeFt =
            fields.size() > 5 ? ReadDecimal(TrimBlanks(fields[5])).value_or(0.0) : 0.0;
        if (landmark.kind == LandmarkKind::Mountain) {
            landmark.value = Rounded(altitudeFt * kMetresPerFoot);
        } else if (landmark.kind == LandmarkKind::Other) {
            landmark.value = Rounded(altitudeFt);
        } else if (fields.size() > 7) {
            landmark.value = PopulationTag(fields[7]);
        }
        if (fields.size() > 9) {
            landmark.region = TrimBlanks(fields[9]);
        }
        sink(std::move(landmark));
        return std::nullopt;
    }

    bool started_ = false;
};

class GpxParser final : public InputParser {
  public:
    std::optional<std::string> Line(std::string_view line, const LandmarkSink& sink) override {
        return reader_.Feed(line, [&sink](const GpxWaypoint& waypoint) {
            Landmark landmark;
            landmark.kind = KindOfType(waypoint.type.empty() ? waypoint.symbol : waypoint.type);
            landmark.name = waypoint.name;
            landmark.latitude = waypoint.latitude;
            landmark.longitude = waypoint.longitude;
            landmark.region = waypoint.region;
            if (waypoint.value) {
                landmark.value = Saturated(*waypoint.value);
            } else if (waypoint.elevationMetres) {
                landmark.value = Rounded(landmark.kind == LandmarkKind::Mountain
                                             ? *waypoint.elevationMetres
                                             : *waypoint.elevationMetres / kMetresPerFoot);
            }
            sink(std::move(landmark));
        });
    }
    std::optional<std::string> Finish(bool /*lastLineUnended*/) override {
        return reader_.Finish();
    }

  private:
    GpxReader reader_;
};

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

const char* LandmarkFileName(LandmarkKind kind) {
    switch (kind) {
        case LandmarkKind::City:
            return "Lumeridan_Cities.csv";
        case LandmarkKind::Mountain:
            return "Lumeridan_Mountains.csv";
        case LandmarkKind::Other:
            break;
    }
    return "Lumeridan_Others.csv";
}

std::string LandmarkCount(std::size_t count, LandmarkKind kind) {
    switch (kind) {
        case LandmarkKind::City:
            return Counted(count, "city", "cities");
        case LandmarkKind::Mountain:
            return Counted(count, "mountain", "mountains");
        case LandmarkKind::Other:
            break;
    }
    return Counted(count, "other", "others");
}

const char* InputFormatName(InputFormat format) {
    return InfoOf(format).name;
}

std::optional<InputFormat> InputFormatNamed(std::string_view name) {
    for (const FormatInfo& info : kFormats) {
        if (name == info.name) {
            return info.format;
        }
    }
    return std::nullopt;
}

bool GivesNamesOnly(InputFormat format) {
    return format == InputFormat::GeoNamesAdmin1 || format == InputFormat::GeoNamesCountries ||
           format == InputFormat::OurAirportsRegions ||
           format == InputFormat::OurAirportsCountries || format == InputFormat::OurAirportsRunways;
}

std::vector<LandmarkKind> KindsOf(InputFormat format) {
    switch (format) {
        case InputFormat::GeoNames:
            return {LandmarkKind::City, LandmarkKind::Mountain};
        case InputFormat::OurAirports:
        case InputFormat::Apt:
            return {LandmarkKind::Other};
        case InputFormat::Userpoints:
        case InputFormat::Gpx:
            return {LandmarkKind::City, LandmarkKind::Mountain, LandmarkKind::Other};
        default:
            return {};
    }
}

const char* LicenceOf(InputFormat format) {
    return InfoOf(format).licence;
}

std::optional<InputFormat> DetectFormat(std::string_view start) {
    if (StartsWith(start, "\xEF\xBB\xBF")) {
        start.remove_prefix(3);
    }
    const std::string_view firstLine = start.substr(0, start.find('\n'));
    if (StartsWith(start, "<?xml") || StartsWith(start, "<gpx") ||
        start.substr(0, 1024).find("<gpx") != std::string_view::npos) {
        return InputFormat::Gpx;
    }
    const auto header = [&firstLine](std::string_view plain) {
        // Either quoted, as OurAirports writes them, or bare.
        std::string quoted;
        for (char c : plain) {
            quoted += c == ',' ? std::string("\",\"") : std::string(1, c);
        }
        return StartsWith(firstLine, plain) || StartsWith(firstLine, "\"" + quoted + "\"");
    };
    if (header("id,ident,type,name")) {
        return InputFormat::OurAirports;
    }
    if (header("id,code,local_code,name")) {
        return InputFormat::OurAirportsRegions;
    }
    if (header("id,code,name,continent")) {
        return InputFormat::OurAirportsCountries;
    }
    if (header("id,airport_ref,airport_ident,length_ft")) {
        return InputFormat::OurAirportsRunways;
    }
    if (IsAptStart(start)) {
        return InputFormat::Apt;
    }
    if (StartsWith(start, "#") && start.find("#ISO\tISO3") != std::string_view::npos) {
        return InputFormat::GeoNamesCountries;
    }
    std::vector<std::string_view> fields;
    const std::string_view line = firstLine.substr(0, firstLine.find('\r'));
    if (SplitTabs(line, kGeoColumns, fields) && ReadInteger(fields[0]) &&
        ReadDecimal(fields[kGeoLatitude])) {
        return InputFormat::GeoNames;
    }
    if (SplitTabs(line, 4, fields) && fields[0].find('.') != std::string_view::npos &&
        ReadInteger(fields[3])) {
        return InputFormat::GeoNamesAdmin1;
    }
    CsvRecord record;
    if (record.Add(line) && record.Fields().size() >= 5) {
        const std::vector<std::string>& csv = record.Fields();
        const bool numbers = ReadDecimal(csv[3]) && ReadDecimal(csv[4]);
        if (numbers || (csv[0] == "Type" && csv[1] == "Name")) {
            return InputFormat::Userpoints;
        }
    }
    return std::nullopt;
}

std::string PlaceNames::GeoNamesRegion(std::string_view country, std::string_view admin1) const {
    std::string region;
    if (!admin1.empty() && admin1 != "00") {
        std::string key(country);
        key += '.';
        key += admin1;
        const auto found = this->admin1.find(key);
        region = found != this->admin1.end() ? found->second : std::string(admin1);
    }
    const auto name = countries.find(std::string(country));
    const std::string countryText = name != countries.end() ? name->second : std::string(country);
    if (!countryText.empty()) {
        region += region.empty() ? countryText : ", " + countryText;
    }
    return region;
}

std::string PlaceNames::AirportRegion(std::string_view country, std::string_view region) const {
    std::string text;
    const auto regionName = regions.find(std::string(region));
    if (regionName != regions.end()) {
        text = regionName->second;
    } else if (!region.empty() && !StartsWith(region, std::string(country) + "-U-")) {
        // "-U-" codes stand for "unassigned"; nothing worth saying.
        text = region;
    }
    const auto name = countries.find(std::string(country));
    const std::string countryText = name != countries.end() ? name->second : std::string(country);
    if (!countryText.empty()) {
        text += text.empty() ? countryText : ", " + countryText;
    }
    return text;
}

std::unique_ptr<InputParser> MakeParser(InputFormat format, const SourceChoices& choices,
                                        PlaceNames& names) {
    switch (format) {
        case InputFormat::GeoNames:
            return std::make_unique<GeoNamesParser>(choices, names);
        case InputFormat::GeoNamesAdmin1:
            return std::make_unique<GeoNamesAdmin1Parser>(names);
        case InputFormat::GeoNamesCountries:
            return std::make_unique<GeoNamesCountriesParser>(names);
        case InputFormat::OurAirports:
            return std::make_unique<OurAirportsParser>(choices, names);
        case InputFormat::OurAirportsRegions:
            return std::make_unique<OurAirportsNamesParser>(names.regions);
        case InputFormat::OurAirportsCountries:
            return std::make_unique<OurAirportsNamesParser>(names.countries);
        case InputFormat::OurAirportsRunways:
            return std::make_unique<OurAirportsRunwaysParser>(names);
        case InputFormat::Apt:
            return MakeAptParser(choices);
        case InputFormat::Userpoints:
            return std::make_unique<UserpointsParser>();
        case InputFormat::Gpx:
            break;
    }
    return std::make_unique<GpxParser>();
}

bool CsvRecord::Add(std::string_view line) {
    if (!open_) {
        fields_.emplace_back();
    } else {
        fields_.back() += '\n';
    }
    // A field is quoted when its first character is a quote; inside, "" is one quote.
    bool quoted = open_;
    bool fieldStart = !open_;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    fields_.back() += '"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                fields_.back() += c;
            }
            fieldStart = false;
            continue;
        }
        if (c == ',') {
            fields_.emplace_back();
            fieldStart = true;
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        fields_.back() += c;
        fieldStart = false;
    }
    open_ = quoted;
    return !open_;
}

void CsvRecord::Clear() {
    fields_.clear();
    open_ = false;
}

bool SplitTabs(std::string_view line, std::size_t count, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* at = line.data();
    const char* const end = at + line.size();
    while (true) {
        const void* tab = std::memchr(at, '\t', static_cast<std::size_t>(end - at));
        const char* fieldEnd = tab != nullptr ? static_cast<const char*>(tab) : end;
        fields.emplace_back(at, static_cast<std::size_t>(fieldEnd - at));
        if (tab == nullptr || fields.size() > count) {
            break;
        }
        at = fieldEnd + 1;
    }
    return fields.size() == count;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> ReadInteger(std::string_view text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+') {
        ++begin;
    }
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ReadDecimal(std::string_view text) {
    double value = 0.0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+') {
        ++begin;
    }
    const auto [end, error] =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace lumeridan
