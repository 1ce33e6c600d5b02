#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "app/options/OptionTable.h"
#include "tools/data/DataCommands.h"
#include "tools/data/FileRules.h"
#include "tools/data/InputSource.h"
#include "tools/data/Inputs.h"
#include "tools/data/LandmarkSet.h"
#include "tools/data/LineReader.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

struct BoundingBox {
    double south = -90.0;
    double west = -180.0;
    double north = 90.0;
    double east = 180.0;

    bool Holds(double latitude, double longitude) const {
        if (latitude < south || latitude > north) {
            return false;
        }
        // A box across the 180th meridian has its west edge east of its east edge.
        return west <= east ? longitude >= west && longitude <= east
                            : longitude >= west || longitude <= east;
    }
};

struct ImportOptions {
    std::vector<std::string> files;
    std::string outDirectory;
    std::optional<InputFormat> format;
    SourceChoices choices;
    std::int64_t minPopulation = 0;
    std::int64_t minElevation = std::numeric_limits<std::int32_t>::min();
    std::optional<BoundingBox> box;
    std::set<std::string> countries;
    bool force = false;
    bool help = false;
    // The filters as given, for the files' headers.
    std::vector<std::string> filterWords;
};

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream stream(text);
    while (std::getline(stream, item, ',')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return text;
}

std::string FormatNumber(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The types of OurAirports' airports.csv.
constexpr std::array<std::string_view, 7> kAirportTypes{
    "medium_airport", "large_airport", "small_airport", "heliport",
    "seaplane_base",  "balloonport",   "closed"};

std::string Joined(const std::array<std::string_view, 7>& words) {
    std::string text;
    for (const std::string_view word : words) {
        text += (text.empty() ? "" : ", ") + std::string(word);
    }
    return text;
}

bool AllLetters(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && AllLetters(code);
}

// GeoNames feature codes are two to five letters.
bool IsFeatureCode(const std::string& code) {
    return code.size() >= 2 && code.size() <= 5 && AllLetters(code);
}

// Why the box south,west,north,east is none, or nothing.
std::optional<std::string> BoxProblem(const std::vector<double>& edges) {
    if (edges.size() != 4) {
        return "give four edges: south,west,north,east in decimal degrees";
    }
    for (const std::size_t latitude : {0u, 2u}) {
        if (!(std::fabs(edges[latitude]) <= 90.0)) {
            return "latitude " + FormatNumber(edges[latitude]) + " is beyond -90 to 90";
        }
    }
    for (const std::size_t longitude : {1u, 3u}) {
        if (!(std::fabs(edges[longitude]) <= 180.0)) {
            return "longitude " + FormatNumber(edges[longitude]) + " is beyond -180 to 180";
        }
    }
    if (edges[0] > edges[2]) {
        return "south " + FormatNumber(edges[0]) + " is north of north " + FormatNumber(edges[2]);
    }
    return std::nullopt;
}

OptionTable MakeTable(ImportOptions& options) {
    OptionTable table;
    const auto noted = [&options](std::string name, std::string value) {
        options.filterWords.push_back("--" + name + " " + value);
    };
    table.Value("out", "DIR",
                "directory the three files are written to (default: the user's data directory, "
                "where the programs look first)",
                [&options](const std::string& value) -> std::optional<std::string> {
                    options.outDirectory = value;
                    return std::nullopt;
                });
    table.Value("format", "NAME",
                "read every FILE as NAME instead of recognising it: geonames, geonames-admin1, "
                "geonames-countries, ourairports, ourairports-regions, ourairports-countries, "
                "userpoints, gpx, ourairports-runways, apt",
                [&options](const std::string& value) -> std::optional<std::string> {
                    options.format = InputFormatNamed(value);
                    if (!options.format) {
                        return "unknown format \"" + value + "\"";
                    }
                    return std::nullopt;
                });
    table.Value("min-population", "N",
                "cities with at least N people (default: every place with a population)",
                [&options, noted](const std::string& value) {
                    noted("min-population", value);
                    return ReadWholeNumber(value, 0, std::numeric_limits<std::int32_t>::max(),
                                           options.minPopulation);
                });
    table.Value("min-elevation", "M", "mountains at least M metres high (default: all)",
                [&options, noted](const std::string& value) {
                    noted("min-elevation", value);
                    return ReadWholeNumber(value, -20000, 20000, options.minElevation);
                });
    table.Value("box", "S,W,N,E",
                "only landmarks inside the box of these decimal degrees (W greater than E: the "
                "box spans the 180th meridian)",
                [&options, noted](const std::string& value) -> std::optional<std::string> {
                    noted("box", value);
                    const std::vector<std::string> parts = SplitList(value);
                    std::vector<double> edges;
                    for (const std::string& part : parts) {
                        const std::optional<double> edge = ReadDecimal(part);
                        if (!edge) {
                            return "\"" + part + "\" is not a decimal number";
                        }
                        edges.push_back(*edge);
                    }
                    if (const std::optional<std::string> problem = BoxProblem(edges)) {
                        return problem;
                    }
                    options.box = BoundingBox{edges[0], edges[1], edges[2], edges[3]};
                    return std::nullopt;
                });
    table.Value("countries", "CC,...",
                "only landmarks in these countries (ISO 3166 two-letter codes; userpoints, "
                "GPX waypoints and apt.dat airports carry no country and are kept)",
                [&options, noted](const std::string& value) -> std::optional<std::string> {
                    noted("countries", value);
                    for (const std::string& code : SplitList(value)) {
                        if (!IsCountryCode(code)) {
                            return "\"" + code +
                                   "\" is not a two-letter country code (ISO 3166, such as CH)";
                        }
                        options.countries.insert(Upper(code));
                    }
                    return std::nullopt;
                });
    table.Value("feature-codes", "CODE,...",
                "GeoNames class T codes taken as mountains (default MT,PK,VLC; add e.g. MTS,PKS,"
                "HLL,VLCS,RDGE)",
                [&options, noted](const std::string& value) -> std::optional<std::string> {
                    noted("feature-codes", value);
                    options.choices.featureCodes.clear();
                    for (const std::string& code : SplitList(value)) {
                        if (!IsFeatureCode(code)) {
                            return "\"" + code +
                                   "\" is not a GeoNames feature code (letters, such as PK)";
                        }
                        options.choices.featureCodes.insert(Upper(code));
                    }
                    if (options.choices.featureCodes.empty()) {
                        return std::string("give at least one code");
                    }
                    return std::nullopt;
                });
    table.Value("airport-types", "TYPE,...",
                "OurAirports types taken (default medium_airport,large_airport; also "
                "small_airport, heliport, seaplane_base, balloonport, closed); apt.dat tells no "
                "sizes and gives its land airports with any airport size",
                [&options, noted](const std::string& value) -> std::optional<std::string> {
                    noted("airport-types", value);
                    options.choices.airportTypes.clear();
                    for (const std::string& type : SplitList(value)) {
                        if (std::find(kAirportTypes.begin(), kAirportTypes.end(), type) ==
                            kAirportTypes.end()) {
                            return "unknown airport type \"" + type + "\"; the types are " +
                                   Joined(kAirportTypes);
                        }
                        options.choices.airportTypes.insert(type);
                    }
                    if (options.choices.airportTypes.empty()) {
                        return std::string("give at least one type");
                    }
                    return std::nullopt;
                });
    table.Flag("no-terrain-model",
               "leave out GeoNames peaks without an elevation instead of taking the terrain "
               "model's (dem) value",
               [&options] {
                   options.choices.useTerrainModel = false;
                   options.filterWords.emplace_back("--no-terrain-model");
               });
    table.Flag("force", "replace landmark files that exist", [&options] { options.force = true; });
    table.Flag("help", "show this help", [&options] { options.help = true; });
    return table;
}

// An input named on the command line, with what it turned out to be.
struct Input {
    std::string path;
    InputFormat format = InputFormat::GeoNames;
    std::array<std::size_t, kLandmarkKinds> given{};
    std::string licence;  // the one the file states, else its format's
    std::string remark;   // how it was read, for the header; "" when there is nothing to say
};

// The order inputs are read in: first the files that complete the others, then X-Plane's global
// airports, so that a custom airport of the same code, read after, replaces the global one
// whatever the order on the command line.
int ReadingRank(const Input& input) {
    if (GivesNamesOnly(input.format)) {
        return 0;
    }
    const bool global =
        input.format == InputFormat::Apt && input.path.find("Global Airports") != std::string::npos;
    return global ? 1 : 2;
}

// The first bytes of path, for recognising its format.
std::string StartOf(ByteSource& source) {
    std::string start(4096, '\0');
    std::size_t filled = 0;
    while (filled < start.size()) {
        const std::optional<std::size_t> count =
            source.Read(start.data() + filled, start.size() - filled);
        if (!count || *count == 0) {
            break;
        }
        filled += *count;
    }
    start.resize(filled);
    return start;
}

std::string Today(const DataToolEnvironment& environment) {
    if (!environment.today.empty()) {
        return environment.today;
    }
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{days};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

template <typename Number>
void AppendNumber(std::string& text, Number number) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

// The landmarks' lines, gathered into blocks: a stream's work for each field of each line would
// cost more than the rest of the writing.
void WriteLines(std::ostream& file, const LandmarkList& landmarks) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::string block;
    block.reserve(kBlock + 4 * kLongestText);
    for (const Landmark& landmark : landmarks) {
        block += landmark.name;
        block += ',';
        AppendNumber(block, landmark.value);
        block += ',';
        AppendNumber(block, landmark.latitude);
        block += ',';
        AppendNumber(block, landmark.longitude);
        block += ',';
        block += landmark.region;
        block += '\n';
        if (block.size() >= kBlock) {
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), static_cast<std::streamsize>(block.size()));
}

// What an others file's value is, from what its inputs were.
std::string OthersValueMeaning(const std::vector<Input>& inputs, bool runwaysRead) {
    std::set<std::string> meanings;
    for (const Input& input : inputs) {
        if (input.given[static_cast<std::size_t>(LandmarkKind::Other)] == 0) {
            continue;
        }
        switch (input.format) {
            case InputFormat::OurAirports:
                meanings.insert(runwaysRead ? "longest runway in feet (airports; 0: none known)"
                                            : "field elevation in feet (airports: no runways.csv "
                                              "was given beside airports.csv)");
                break;
            case InputFormat::Apt:
                meanings.insert(
                    "longest runway in feet (apt.dat airports; a helipad by its "
                    "length)");
                break;
            default:
                meanings.insert("elevation in feet (waypoints)");
                break;
        }
    }
    std::string text;
    for (const std::string& meaning : meanings) {
        text += (text.empty() ? "" : ", ") + meaning;
    }
    return text;
}

std::string ValueMeaning(LandmarkKind kind, const std::vector<Input>& inputs, bool runwaysRead) {
    switch (kind) {
        case LandmarkKind::City:
            return "population";
        case LandmarkKind::Mountain:
            return "height in metres (GeoNames: elevation, else the terrain model's value)";
        case LandmarkKind::Other:
            break;
    }
    return OthersValueMeaning(inputs, runwaysRead);
}

class Importer {
  public:
    Importer(const ImportOptions& options, std::ostream& err,
             const DataToolEnvironment& environment)
        : options_(options), err_(err), environment_(environment) {}

    int Run() {
        const int status = ReadAndWrite();
        if (status != 0) {
            err_ << "Nothing was written.\n";
        }
        return status;
    }

  private:
    int ReadAndWrite() {
        std::vector<Input> inputs;
        for (const std::string& path : options_.files) {
            std::optional<Input> input = Recognise(path);
            if (!input) {
                return 1;
            }
            inputs.push_back(*input);
        }
        if (std::all_of(inputs.begin(), inputs.end(),
                        [](const Input& input) { return GivesNamesOnly(input.format); })) {
            err_ << "lumeridan-data import: no landmark source among the inputs (the name "
                    "tables only name the regions and countries of the others)\n";
            return 1;
        }
        const std::string directory = OutDirectory();
        if (directory.empty()) {
            err_ << "lumeridan-data import: no user data directory is known here; give --out "
                    "DIR\n";
            return 1;
        }
        std::set<LandmarkKind> possible;
        for (const Input& input : inputs) {
            for (const LandmarkKind kind : KindsOf(input.format)) {
                possible.insert(kind);
            }
        }
        if (RefuseOverwrite(directory, possible)) {
            return 1;
        }
        std::stable_sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) {
            return ReadingRank(a) < ReadingRank(b);
        });
        for (Input& input : inputs) {
            if (!Read(input)) {
                return 1;
            }
        }
        if (!TakeSimulatorAirports()) {
            return 1;
        }
        if (landmarks_.Count() == 0) {
            err_ << "lumeridan-data import: no landmark passed the filters\n";
            return 1;
        }
        landmarks_.Sort();
        return Write(directory, inputs);
    }

  private:
    std::optional<Input> Recognise(const std::string& path) {
        if (const std::optional<std::string> reason = UnreadableReason(path)) {
            err_ << path << ": " << *reason << "\n";
            return std::nullopt;
        }
        Input input;
        input.path = path;
        const std::unique_ptr<InputSource> source = InputSource::Open(path);
        if (!source) {
            err_ << path << ": cannot be opened\n";
            return std::nullopt;
        }
        const std::string start = StartOf(*source);
        if (!source->Problem().empty()) {
            err_ << FileLine(path, 0) << ": " << source->Problem() << "\n";
            return std::nullopt;
        }
        if (const std::size_t nul = start.find('\0'); nul != std::string::npos) {
            const auto line =
                std::count(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
            err_ << FileLine(path, static_cast<std::uint64_t>(line) + 1)
                 << ": NUL byte: a binary file, not one of the inputs\n";
            return std::nullopt;
        }
        if (options_.format) {
            input.format = *options_.format;
            return input;
        }
        const std::optional<InputFormat> format = DetectFormat(start);
        if (!format) {
            err_ << path << ": not recognised as any input (see --format)\n";
            return std::nullopt;
        }
        input.format = *format;
        return input;
    }

    std::string OutDirectory() const {
        return options_.outDirectory.empty() ? environment_.userDataDirectory
                                             : options_.outDirectory;
    }

    bool RefuseOverwrite(const std::string& directory, const std::set<LandmarkKind>& kinds) const {
        bool refused = false;
        for (const LandmarkKind kind : kinds) {
            const std::string target = (fs::path(directory) / LandmarkFileName(kind)).string();
            if (const std::optional<std::string> reason =
                    UnreplaceableReason(target, options_.force)) {
                err_ << target << ": " << *reason << "\n";
                refused = true;
            }
        }
        return refused;
    }

    bool Read(Input& input) {
        const std::unique_ptr<InputSource> source = InputSource::Open(input.path);
        if (!source) {
            err_ << input.path << ": cannot be opened\n";
            return false;
        }
        const std::unique_ptr<InputParser> parser =
            MakeParser(input.format, options_.choices, names_);
        // A binary file shows in its first bytes, looked at already; a NUL byte further on can
        // only reach a name or region, where cleaning turns it into a blank.
        LineReader lines(*source, false);
        std::string problem;
        const LandmarkSink sink = [this, &input, &problem](Landmark&& landmark) {
            if (!landmark.ident.empty()) {
                HoldSimulatorAirport(input, std::move(landmark));
            } else if (problem.empty()) {
                problem = Take(input, std::move(landmark));
            }
        };
        std::string_view line;
        std::uint64_t nextProgress = 0;
        while (lines.Next(line)) {
            std::optional<std::string> parsed = parser->Line(line, sink);
            if (parsed) {
                problem = std::move(*parsed);
            }
            if (!problem.empty()) {
                ClearProgress();
                err_ << FileLine(input.path, lines.LineNumber()) << ": " << problem << "\n";
                return false;
            }
            if (environment_.progress && lines.BytesRead() >= nextProgress) {
                ShowProgress(input, lines);
                nextProgress = lines.BytesRead() + (std::uint64_t{16} << 20);
            }
        }
        ClearProgress();
        std::optional<std::string> ending;
        if (!source->Problem().empty()) {
            ending = FileLine(input.path, 0) + ": " + source->Problem();
        } else if (!lines.Problem().empty()) {
            ending = FileLine(input.path, lines.ProblemLine()) + ": " + lines.Problem();
        } else if (std::optional<std::string> finished = parser->Finish(lines.LastLineUnended())) {
            ending = FileLine(input.path, lines.LineNumber() - parser->OpenedLinesAgo()) + ": " +
                     *finished;
        }
        if (ending) {
            err_ << *ending << "\n";
            return false;
        }
        input.licence = parser->Licence();
        input.remark = parser->Remark();
        return true;
    }

    // A simulator's airport waits until every file is read: a later file's airport of the same
    // code takes its place.
    void HoldSimulatorAirport(Input& input, Landmark&& landmark) {
        const auto [held, added] =
            simulatorAirportAt_.try_emplace(landmark.ident, simulatorAirports_.size());
        if (added) {
            simulatorAirports_.emplace_back(std::move(landmark), &input);
        } else {
            simulatorAirports_[held->second] = {std::move(landmark), &input};
        }
    }

    bool TakeSimulatorAirports() {
        for (auto& [landmark, input] : simulatorAirports_) {
            if (!landmark.taken) {
                continue;
            }
            landmark.ident.clear();
            const std::string problem = Take(*input, std::move(landmark));
            if (!problem.empty()) {
                err_ << FileLine(input->path, 0) << ": " << problem << "\n";
                return false;
            }
        }
        return true;
    }

    void ShowProgress(const Input& input, const LineReader& lines) {
        const std::uint64_t size = lines.SizeHint();
        err_ << "\r" << fs::path(input.path).filename().string() << ": "
             << lines.BytesRead() / 1000000 << " MB";
        if (size != 0) {
            err_ << " of " << size / 1000000 << " MB";
        }
        const std::size_t kept = landmarks_.Count();
        err_ << ", " << kept << " landmarks   " << std::flush;
        progressShown_ = true;
    }

    void ClearProgress() {
        if (progressShown_) {
            err_ << "\r" << std::string(70, ' ') << "\r" << std::flush;
            progressShown_ = false;
        }
    }

    // Cleans, filters and keeps one landmark; a problem with it, or "".
    std::string Take(Input& input, Landmark&& landmark) {
        if (!IsValidUtf8(landmark.name) || !IsValidUtf8(landmark.region)) {
            return "the name or region is not valid UTF-8";
        }
        if (!(landmark.latitude >= -90.0 && landmark.latitude <= 90.0 &&
              landmark.longitude >= -180.0 && landmark.longitude <= 180.0)) {
            return "latitude " + FormatNumber(landmark.latitude) + " or longitude " +
                   FormatNumber(landmark.longitude) + " out of range";
        }
        if (options_.box && !options_.box->Holds(landmark.latitude, landmark.longitude)) {
            return "";
        }
        if (!options_.countries.empty() && !landmark.country.empty() &&
            options_.countries.count(landmark.country) == 0) {
            return "";
        }
        if ((landmark.kind == LandmarkKind::City && landmark.value < options_.minPopulation) ||
            (landmark.kind == LandmarkKind::Mountain && landmark.value < options_.minElevation)) {
            return "";
        }
        // Most names and regions are clean as they come, and are kept without a copy.
        if (!IsCleanName(landmark.name)) {
            landmark.name = CleanName(landmark.name);
        }
        if (!IsCleanRegion(landmark.region)) {
            landmark.region = CleanRegion(landmark.region);
        }
        if (landmark.name.empty()) {
            ++nameless_;
            return "";
        }
        landmark.country.clear();
        ++input.given[static_cast<std::size_t>(landmark.kind)];
        landmarks_.Add(std::move(landmark));
        return "";
    }

    std::string Header(LandmarkKind kind, const std::vector<Input>& inputs) const {
        std::ostringstream header;
        const auto k = static_cast<std::size_t>(kind);
        header << "# " << LandmarkFileName(kind) << ": "
               << LandmarkCount(landmarks_.Of(kind).size(), kind)
               << ", made by lumeridan-data import on " << Today(environment_) << "\n";
        std::set<std::string> licences;
        for (const Input& input : inputs) {
            if (input.given[k] != 0) {
                header << "# Source: " << CleanRegion(fs::path(input.path).filename().string())
                       << " (" << InputFormatName(input.format) << "), " << input.given[k]
                       << " taken\n";
                if (!input.remark.empty()) {
                    header << "#   " << input.remark << "\n";
                }
                licences.insert(input.licence.empty() ? LicenceOf(input.format) : input.licence);
            }
        }
        for (const Input& input : inputs) {
            if (GivesNamesOnly(input.format)) {
                header << (input.format == InputFormat::OurAirportsRunways
                               ? "# Runway lengths: "
                               : "# Names of regions and countries: ")
                       << CleanRegion(fs::path(input.path).filename().string()) << " ("
                       << InputFormatName(input.format) << ")\n";
                licences.insert(LicenceOf(input.format));
            }
        }
        for (const std::string& licence : licences) {
            header << "# Licence: " << licence << "\n";
        }
        header << "# Filters:";
        if (options_.filterWords.empty()) {
            header << " none beyond the defaults";
        }
        for (const std::string& word : options_.filterWords) {
            header << " " << CleanRegion(word);
        }
        header << "\n# " << Counted(landmarks_.Merged(kind), "duplicate", "duplicates")
               << " merged (same name within " << kMergeDistanceNm << " NM)\n";
        header << "# value = " << ValueMeaning(kind, inputs, names_.runwaysRead) << "\n";
        header << "# Format: name,value,latitude,longitude,region\n";
        return header.str();
    }

    int Write(const std::string& directory, const std::vector<Input>& inputs) {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error) {
            err_ << directory << ": cannot be made: " << error.message() << "\n";
            return 1;
        }
        ReplacedFiles files;
        for (int k = 0; k < kLandmarkKinds; ++k) {
            const auto kind = static_cast<LandmarkKind>(k);
            if (landmarks_.Of(kind).empty()) {
                continue;  // an empty file would hide the bundled one
            }
            const std::string target = (fs::path(directory) / LandmarkFileName(kind)).string();
            if (const std::optional<std::string> problem =
                    files.Write(target, [&](std::ostream& file) {
                        file << Header(kind, inputs);
                        WriteLines(file, landmarks_.Of(kind));
                    })) {
                err_ << *problem << "\n";
                return 1;
            }
        }
        if (const std::optional<std::string> problem = files.Commit()) {
            err_ << *problem << "\n";
            return 1;
        }
        for (int k = 0; k < kLandmarkKinds; ++k) {
            const auto kind = static_cast<LandmarkKind>(k);
            if (!landmarks_.Of(kind).empty()) {
                err_ << (fs::path(directory) / LandmarkFileName(kind)).string() << ": "
                     << LandmarkCount(landmarks_.Of(kind).size(), kind) << "\n";
            }
        }
        if (nameless_ != 0) {
            err_ << Counted(nameless_, "landmark", "landmarks") << " without a name left out\n";
        }
        return 0;
    }

    const ImportOptions& options_;
    std::ostream& err_;
    const DataToolEnvironment& environment_;
    PlaceNames names_;
    LandmarkSet landmarks_;
    // The simulators' airports held until every file is read, in the order first read, and
    // where each code's one is.
    std::vector<std::pair<Landmark, Input*>> simulatorAirports_;
    std::unordered_map<std::string, std::size_t> simulatorAirportAt_;
    std::size_t nameless_ = 0;
    bool progressShown_ = false;
};

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, const DataToolEnvironment& environment) {
    ImportOptions options;
    if (std::optional<std::string> refusal = MakeTable(options).Parse(arguments, &options.files)) {
        err << Refusal("import", *refusal);
        return 2;
    }
    if (options.help) {
        out << ImportUsage();
        return 0;
    }
    if (options.files.empty()) {
        err << Refusal("import", "FILE: missing");
        return 2;
    }
    return Importer(options, err, environment).Run();
}

std::string ImportUsage() {
    ImportOptions unused;
    return "usage: lumeridan-data import FILE... [options]\n" + MakeTable(unused).Help() +
           "Each FILE's format is recognised from its first lines. GeoNames dumps give cities\n"
           "(populated places, value = population) and mountains (class T, value = metres);\n"
           "admin1CodesASCII.txt and countryInfo.txt name their regions. OurAirports\n"
           "airports.csv gives others (value = the longest runway in feet when runways.csv is\n"
           "given too, else the field elevation in feet). X-Plane's and FlightGear's apt.dat\n"
           "give others (value = the longest runway in feet); of several, a custom airport\n"
           "replaces the global airport of the same code. Little Navmap userpoints and GPX\n"
           "waypoints go by their type. Any FILE may be gzip-compressed. A file that exists is\n"
           "replaced only with --force; a kind no input gave is not written.\n";
}

}  // namespace lumeridan
