#include "tools/data/AptReader.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "tools/data/LandmarkSet.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

namespace {

constexpr double kFeetPerNm = 1852.0 / 0.3048;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr int kOldestVersion = 1000;
constexpr int kNewestVersion = 1200;

// The rows read; every other row (taxiways, pavement, signs, frequencies...) is passed over.
enum AptRow {
    kLandAirport = 1,
    kTower = 14,
    kSeaplaneBase = 16,
    kHeliport = 17,
    kBeacon = 18,
    kWindsock = 19,
    kFileEnd = 99,
    kLandRunway = 100,
    kWaterRunway = 101,
    kHelipad = 102,
    kMetadata = 1302,
};

// A carriage return too: the file's start is looked at before its lines are cut.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The number opening line (a row code, a version) and the rest of the line after it; nothing
// when the line does not open with one.
std::optional<int> LeadingNumber(std::string_view& line) {
    std::size_t at = 0;
    int number = 0;
    while (at < line.size() && at < 6 && line[at] >= '0' && line[at] <= '9') {
        number = number * 10 + (line[at] - '0');
        ++at;
    }
    if (at == 0 || (at < line.size() && !IsBlank(line[at]))) {
        return std::nullopt;
    }
    line.remove_prefix(at);
    return number;
}

// The first count - 1 blank-separated words of text, and the rest of it (trimmed) as the last;
// how many were found.
template <std::size_t kCount>
std::size_t SplitWords(std::string_view text, std::array<std::string_view, kCount>& words) {
    std::size_t found = 0;
    text = TrimBlanks(text);
    while (!text.empty() && found + 1 < kCount) {
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) {
            ++end;
        }
        words[found++] = text.substr(0, end);
        text = TrimBlanks(text.substr(end));
    }
    if (!text.empty()) {
        words[found++] = text;
    }
    return found;
}

// text as UTF-8: as it is when it is UTF-8, else each byte as its Latin-1 character (FlightGear's
// file holds both).
std::string Utf8OrLatin1(std::string_view text, bool& converted) {
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    converted = true;
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// The name without the markers X-Plane puts in front of special fields: [H] heliport, [S]
// seaplane base, [G] glider field, [X] closed. They would be read out as letters.
std::string WithoutMarkers(std::string name) {
    for (const char* marker : {"[H]", "[S]", "[G]", "[X]"}) {
        for (std::size_t at = name.find(marker); at != std::string::npos; at = name.find(marker)) {
            name.erase(at, 3);
        }
    }
    return std::string(TrimBlanks(name));
}

// From the copyright on, through the first sentence naming a licence; "" when the header names
// none (a custom airport's file often says only which program wrote it).
std::string_view LicenceIn(std::string_view header) {
    std::size_t from = header.find("Copyright");
    from = from == std::string_view::npos ? 0 : from;
    std::size_t licence = header.find("icense", from);
    if (licence == std::string_view::npos) {
        licence = header.find("icence", from);
    }
    if (licence == std::string_view::npos) {
        return {};
    }
    const std::size_t end = header.find('.', licence);
    return TrimBlanks(header.substr(from, end == std::string_view::npos ? end : end + 1 - from));
}

struct Position {
    double latitude = 0.0;
    double longitude = 0.0;
};

// One airport as its rows are read.
struct AptAirport {
    int row = kLandAirport;
    std::string ident;
    std::string name;
    bool closed = false;
    double longestFeet = -1.0;  // no runway yet
    Position runwayMiddle;
    std::optional<double> datumLatitude;
    std::optional<double> datumLongitude;
    std::optional<Position> landmarkPosition;  // a tower, beacon or windsock
    std::string icaoCode;
    std::string city;
    std::string country;
    std::string regionCode;
};

std::optional<Position> ReadPosition(std::string_view latitudeText,
                                     std::string_view longitudeText) {
    const std::optional<double> latitude = ReadDecimal(latitudeText);
    const std::optional<double> longitude = ReadDecimal(longitudeText);
    if (!latitude || !longitude || std::fabs(*latitude) > 90.0 || std::fabs(*longitude) > 180.0) {
        return std::nullopt;
    }
    return Position{*latitude, *longitude};
}

class AptParser final : public InputParser {
  public:
    explicit AptParser(const SourceChoices& choices) : choices_(choices) {}

    std::optional<std::string> Line(std::string_view line, const LandmarkSink& sink) override {
        ++lineNumber_;
        if (lineNumber_ <= 2) {
            return lineNumber_ == 1 ? OriginLine(line) : VersionLine(line);
        }
        if (ended_) {
            return std::nullopt;
        }
        const std::optional<int> row = LeadingNumber(line);
        if (!row) {
            return std::nullopt;
        }
        switch (*row) {
            case kLandAirport:
            case kSeaplaneBase:
            case kHeliport:
                Emit(sink);
                return StartAirport(*row, line);
            case kLandRunway:
                return Runway(line, 8, 17);
            case kWaterRunway:
                return Runway(line, 3, 6);
            case kHelipad:
                return Helipad(line);
            case kTower:
            case kBeacon:
            case kWindsock:
                MarkerPosition(line);
                return std::nullopt;
            case kMetadata:
                Metadata(line);
                return std::nullopt;
            case kFileEnd:
                Emit(sink);
                ended_ = true;
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    std::optional<std::string> Finish(bool /*lastLineUnended*/) override {
        if (!ended_) {
            return std::string(
                "the file ends without the 99 row that closes it (a truncated file?)");
        }
        return std::nullopt;
    }

    std::string Licence() const override { return licence_; }

    std::string Remark() const override {
        std::string remark;
        if (latin1_) {
            remark = "text that is not UTF-8 was read as Latin-1";
        }
        if (positionless_ != 0) {
            remark += remark.empty() ? "" : "; ";
            remark += std::to_string(positionless_) +
                      (positionless_ == 1 ? " airport" : " airports") +
                      " without any position left out";
        }
        return remark;
    }

  private:
    std::optional<std::string> OriginLine(std::string_view line) {
        line = TrimBlanks(line);
        if (line != "I" && line != "A") {
            return std::string("not an apt.dat file: its first line is not \"I\" or \"A\"");
        }
        return std::nullopt;
    }

    std::optional<std::string> VersionLine(std::string_view line) {
        const std::optional<int> version = LeadingNumber(line);
        if (!version || *version < kOldestVersion || *version > kNewestVersion) {
            return "apt.dat version " + (version ? std::to_string(*version) : "unknown") +
                   ": versions " + std::to_string(kOldestVersion) + " to " +
                   std::to_string(kNewestVersion) + " are read";
        }
        bool converted = false;
        licence_ = CleanHeaderText(Utf8OrLatin1(LicenceIn(line), converted));
        return std::nullopt;
    }

    std::optional<std::string> StartAirport(int row, std::string_view rest) {
        std::array<std::string_view, 5> words;  // elevation, two old flags, ident, name
        if (SplitWords(rest, words) < 4) {
            return std::string("an airport row without its code");
        }
        airport_ = AptAirport{};
        airport_->row = row;
        airport_->ident = words[3];
        airport_->closed = words[4].find("[X]") != std::string_view::npos;
        airport_->name = Utf8OrLatin1(words[4], latin1_);
        return std::nullopt;
    }

    // A runway row: its two ends' latitude and longitude from the words at first and second.
    std::optional<std::string> Runway(std::string_view rest, std::size_t first,
                                      std::size_t second) {
        std::array<std::string_view, 20> words;
        const std::size_t count = SplitWords(rest, words);
        if (!airport_) {
            return std::string("a runway before any airport");
        }
        const std::optional<Position> one =
            count > first + 1 ? ReadPosition(words[first], words[first + 1]) : std::nullopt;
        const std::optional<Position> other =
            count > second + 1 ? ReadPosition(words[second], words[second + 1]) : std::nullopt;
        if (!one || !other) {
            return std::string("a runway row without both ends' latitude and longitude");
        }
        const double feet =
            FlatDistanceNm(one->latitude, one->longitude, other->latitude, other->longitude) *
            kFeetPerNm;
        Consider(feet, Position{(one->latitude + other->latitude) / 2.0,
                                (one->longitude + other->longitude) / 2.0});
        return std::nullopt;
    }

    // A helipad: its length counts as a runway's, which makes a heliport as big as its pad.
    std::optional<std::string> Helipad(std::string_view rest) {
        std::array<std::string_view, 7> words;  // designator, latitude, longitude, heading, length
        const std::size_t count = SplitWords(rest, words);
        if (!airport_) {
            return std::string("a helipad before any airport");
        }
        const std::optional<Position> position =
            count > 4 ? ReadPosition(words[1], words[2]) : std::nullopt;
        const std::optional<double> metres = count > 4 ? ReadDecimal(words[4]) : std::nullopt;
        if (!position || !metres) {
            return std::string("a helipad row without its latitude, longitude and length");
        }
        Consider(*metres * kFeetPerMetre, *position);
        return std::nullopt;
    }

    void Consider(double feet, Position middle) {
        if (feet > airport_->longestFeet) {
            airport_->longestFeet = feet;
            airport_->runwayMiddle = middle;
        }
    }

    // A tower viewpoint, beacon or windsock: where the field is when it has no runway.
    void MarkerPosition(std::string_view rest) {
        std::array<std::string_view, 3> words;
        if (airport_ && !airport_->landmarkPosition && SplitWords(rest, words) >= 2) {
            airport_->landmarkPosition = ReadPosition(words[0], words[1]);
        }
    }

    void Metadata(std::string_view rest) {
        std::array<std::string_view, 2> words;
        if (!airport_ || SplitWords(rest, words) < 2) {
            return;
        }
        const std::string_view key = words[0];
        const std::string_view value = words[1];
        if (key == "datum_lat") {
            airport_->datumLatitude = ReadDecimal(value);
        } else if (key == "datum_lon") {
            airport_->datumLongitude = ReadDecimal(value);
        } else if (key == "icao_code") {
            airport_->icaoCode = value;
        } else if (key == "city") {
            airport_->city = Utf8OrLatin1(value, latin1_);
        } else if (key == "country") {
            airport_->country = Utf8OrLatin1(value, latin1_);
        } else if (key == "region_code") {
            airport_->regionCode = value;
        }
    }

    bool Chosen(const AptAirport& airport) const {
        const auto chosen = [this](const char* type) {
            return choices_.airportTypes.count(type) != 0;
        };
        if (airport.closed) {
            return chosen("closed");
        }
        switch (airport.row) {
            case kSeaplaneBase:
                return chosen("seaplane_base");
            case kHeliport:
                return chosen("heliport");
            default:
                // apt.dat tells no sizes: a land airport is taken with any size chosen.
                return chosen("small_airport") || chosen("medium_airport") ||
                       chosen("large_airport");
        }
    }

    std::optional<Position> PositionOf(const AptAirport& airport) const {
        if (airport.datumLatitude && airport.datumLongitude &&
            std::fabs(*airport.datumLatitude) <= 90.0 &&
            std::fabs(*airport.datumLongitude) <= 180.0) {
            return Position{*airport.datumLatitude, *airport.datumLongitude};
        }
        if (airport.longestFeet >= 0.0) {
            return airport.runwayMiddle;
        }
        return airport.landmarkPosition;
    }

    static std::string RegionOf(const AptAirport& airport) {
        if (airport.city.empty() && airport.country.empty()) {
            return airport.regionCode;
        }
        if (airport.city.empty() || airport.country.empty()) {
            return airport.city + airport.country;
        }
        return airport.city + ", " + airport.country;
    }

    // Hands the airport read so far to sink.
    // One the choices leave out, or without a position, is handed on as not taken: it still
    // replaces an earlier file's airport of its code, as a closed custom airport hides the global
    // one in the simulator.
    void Emit(const LandmarkSink& sink) {
        if (!airport_) {
            return;
        }
        const std::optional<Position> position = PositionOf(*airport_);
        Landmark landmark;
        landmark.taken = Chosen(*airport_) && position.has_value();
        if (Chosen(*airport_) && !position) {
            ++positionless_;
        }
        if (!landmark.taken) {
            landmark.ident = std::move(airport_->ident);
            sink(std::move(landmark));
            airport_.reset();
            return;
        }
        landmark.kind = LandmarkKind::Other;
        landmark.name = WithoutMarkers(std::move(airport_->name));
        const std::string& code = airport_->icaoCode.empty() ? airport_->ident : airport_->icaoCode;
        landmark.name += landmark.name.empty() ? code : " (" + code + ")";
        landmark.value =
            static_cast<std::int32_t>(std::lround(std::max(0.0, airport_->longestFeet)));
        landmark.latitude = position->latitude;
        landmark.longitude = position->longitude;
        landmark.region = RegionOf(*airport_);
        landmark.ident = std::move(airport_->ident);
        sink(std::move(landmark));
        airport_.reset();
    }

    const SourceChoices& choices_;
    std::uint64_t lineNumber_ = 0;
    std::optional<AptAirport> airport_;
    bool ended_ = false;
    bool latin1_ = false;
    std::size_t positionless_ = 0;
    std::string licence_;
};

}  // namespace

bool IsAptStart(std::string_view start) {
    if (start.substr(0, 3) == "\xEF\xBB\xBF") {
        start.remove_prefix(3);
    }
    const std::size_t firstEnd = start.find('\n');
    if (firstEnd == std::string_view::npos) {
        return false;
    }
    std::string_view origin = start.substr(0, firstEnd);
    if (!origin.empty() && origin.back() == '\r') {
        origin.remove_suffix(1);
    }
    origin = TrimBlanks(origin);
    std::string_view second = start.substr(firstEnd + 1);
    return (origin == "I" || origin == "A") && LeadingNumber(second).has_value();
}

std::unique_ptr<InputParser> MakeAptParser(const SourceChoices& choices) {
    return std::make_unique<AptParser>(choices);
}

}  // namespace lumeridan
