#include "Announcer.h"

#include <array>
#include <cstdlib>

#include "Utf8.h"

namespace lumeridan {

namespace {

// Words around a number: "a las " 2 "", "" 2 " Uhr".
struct Affixes {
    const char* before;
    const char* after;
};

struct SpokenUnit {
    const char* one;
    const char* many;
};

// Everything a language needs to word a line, shown and spoken. Why each form was chosen is told
// in docs/languages.md.
using KindNames = std::array<const char*, kPoiKindCount>;

struct LanguageWords {
    KindNames shownKinds;
    const KindNames* spokenKinds;  // nothing: spoken as shown
    Affixes oneOClock;
    Affixes otherClock;
    std::array<SpokenUnit, 3> spokenDistances;  // by DistanceUnit
    std::array<const char*, 2> shownHeights;    // by HeightUnit, right after the figure
    std::array<const char*, 2> spokenHeights;
    const char* people;       // after a city's figure, shown and spoken
    const char* beforePlace;  // between the spoken distance and the landmark
    char thousands;
};

// English shows its kinds in title case; spoken, they are ordinary words.
constexpr KindNames kEnglishSpokenKinds = {"Largest city",     "Nearest city",   "Highest mountain",
                                           "Nearest mountain", "Greatest other", "Nearest other"};

// The distance's unit as charts and instruments write it, the same in every language.
constexpr std::array<const char*, 3> kShownDistances = {"NM", "km", "mi"};

constexpr std::array<LanguageWords, kLanguageCodes.size()> kLanguages{{
    {{"Largest City", "Nearest City", "Highest Mountain", "Nearest Mountain", "Greatest Other",
      "Nearest Other"},
     &kEnglishSpokenKinds,
     {"", " o'clock"},
     {"", " o'clock"},
     {{{" nautical mile", " nautical miles"}, {" kilometre", " kilometres"}, {" mile", " miles"}}},
     {"m", "ft"},
     {" metres", " feet"},
     " people",
     ": ",
     ','},
    {{"Größte Stadt", "Nächste Stadt", "Höchster Berg", "Nächster Berg", "Größtes Objekt",
      "Nächstes Objekt"},
     nullptr,
     {"", " Uhr"},
     {"", " Uhr"},
     {{{" Seemeile", " Seemeilen"}, {" Kilometer", " Kilometer"}, {" Meile", " Meilen"}}},
     {" m", " ft"},
     {" Meter", " Fuß"},
     " Einwohner",
     ": ",
     '.'},
    {{"Plus grande ville", "Ville la plus proche", "Plus haut sommet", "Sommet le plus proche",
      "Plus grand site", "Site le plus proche"},
     nullptr,
     {"", " heure"},
     {"", " heures"},
     {{{" nautique", " nautiques"}, {" kilomètre", " kilomètres"}, {" mile", " miles"}}},
     {" m", " ft"},
     {" mètres", " pieds"},
     " habitants",
     " : ",
     ' '},
    {{"Ciudad más grande", "Ciudad más cercana", "Montaña más alta", "Montaña más cercana",
      "Sitio más grande", "Sitio más cercano"},
     nullptr,
     {"a la ", ""},
     {"a las ", ""},
     {{{" milla náutica", " millas náuticas"},
       {" kilómetro", " kilómetros"},
       {" milla", " millas"}}},
     {" m", " ft"},
     {" metros", " pies"},
     " habitantes",
     ": ",
     '.'},
    {{"Città più grande", "Città più vicina", "Montagna più alta", "Montagna più vicina",
      "Luogo più grande", "Luogo più vicino"},
     nullptr,
     {"ore ", ""},
     {"ore ", ""},
     {{{" miglio nautico", " miglia nautiche"},
       {" chilometro", " chilometri"},
       {" miglio", " miglia"}}},
     {" m", " ft"},
     {" metri", " piedi"},
     " abitanti",
     ": ",
     '.'},
    {{"Maior cidade", "Cidade mais próxima", "Montanha mais alta", "Montanha mais próxima",
      "Maior local", "Local mais próximo"},
     nullptr,
     {"à ", " hora"},
     {"às ", " horas"},
     {{{" milha náutica", " milhas náuticas"},
       {" quilômetro", " quilômetros"},
       {" milha", " milhas"}}},
     {" m", " ft"},
     {" metros", " pés"},
     " habitantes",
     ": ",
     '.'},
    {{"Grootste stad", "Dichtstbijzijnde stad", "Hoogste berg", "Dichtstbijzijnde berg",
      "Grootste object", "Dichtstbijzijnde object"},
     nullptr,
     {"", " uur"},
     {"", " uur"},
     {{{" zeemijl", " zeemijl"}, {" kilometer", " kilometer"}, {" mijl", " mijl"}}},
     {" m", " ft"},
     {" meter", " voet"},
     " inwoners",
     ": ",
     '.'},
}};

template <typename Enum>
std::size_t At(Enum value) {
    return static_cast<std::size_t>(value);
}

const LanguageWords& WordsOf(const Announcement& announcement) {
    return kLanguages[At(announcement.wording.language)];
}

std::string Clock(const LanguageWords& words, std::int32_t clock) {
    const Affixes& affixes = clock == 1 ? words.oneOClock : words.otherClock;
    return affixes.before + std::to_string(clock) + affixes.after;
}

std::int32_t DistanceFigure(const Announcement& announcement) {
    // Nautical miles are the selection's own whole figure, whatever the exact distance says.
    const DistanceUnit unit = announcement.wording.distance;
    return unit == DistanceUnit::NauticalMiles ? announcement.distanceNm
                                               : WholeDistance(announcement.exactDistanceNm, unit);
}

bool IsMountain(PoiKind kind) {
    return kind == PoiKind::HighestMountain || kind == PoiKind::NearestMountain;
}

bool IsCity(PoiKind kind) {
    return kind == PoiKind::LargestCity || kind == PoiKind::NearestCity;
}

std::int32_t ValueFigure(const Announcement& announcement) {
    const std::int32_t value = announcement.landmark.value;
    return IsMountain(announcement.kind) ? WholeHeight(value, announcement.wording.height) : value;
}

const char* ValueUnit(const Announcement& announcement, const std::array<const char*, 2>& heights) {
    if (IsMountain(announcement.kind)) {
        return heights[At(announcement.wording.height)];
    }
    return IsCity(announcement.kind) ? WordsOf(announcement).people : "";
}

// The longest start of text of at most limit bytes that ends between two characters; a byte that
// starts no well-formed character counts as one, so a name in a single-byte encoding is cut as
// the English line cuts it.
std::size_t WholeCharactersWithin(const std::string& text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = Utf8SequenceLength(std::string_view(text).substr(end));
        const std::size_t step = length == 0 ? 1 : length;
        if (end + step > limit) {
            break;
        }
        end += step;
    }
    return end;
}

}  // namespace

std::string ShownLine(const Announcement& announcement) {
    const LanguageWords& words = WordsOf(announcement);
    const PoiRecord& record = announcement.landmark;
    // The texts as the C string they have always been formatted as: up to a NUL they may hold.
    std::string line =
        std::string(words.shownKinds[At(announcement.kind)]) + " : [" +
        Clock(words, announcement.clock) + ", " + std::to_string(DistanceFigure(announcement)) +
        " " + kShownDistances[At(announcement.wording.distance)] + "] " + record.name.c_str() +
        " (" + record.region.c_str() + ") - " + std::to_string(ValueFigure(announcement)) +
        ValueUnit(announcement, words.shownHeights);
    const bool english = announcement.wording.language == Language::English;
    line.resize(english ? std::min(line.size(), kMaxLineLength)
                        : WholeCharactersWithin(line, kMaxLineLength));
    return line;
}

std::string FormatAnnouncement(PoiKind kind, std::int32_t clock, std::int32_t distanceNm,
                               const PoiRecord& record) {
    Announcement announcement;
    announcement.kind = kind;
    announcement.clock = clock;
    announcement.distanceNm = distanceNm;
    announcement.landmark = record;
    return ShownLine(announcement);
}

std::string WithThousandsSeparators(long long value, char separator) {
    const std::string digits = std::to_string(std::llabs(value));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::string SpokenForm(const Announcement& announcement) {
    const LanguageWords& words = WordsOf(announcement);
    const PoiRecord& landmark = announcement.landmark;
    std::string place(landmark.name);
    if (!landmark.region.empty()) {
        place += ", ";
        place += landmark.region;
    }
    const std::int32_t distance = DistanceFigure(announcement);
    const SpokenUnit& unit = words.spokenDistances[At(announcement.wording.distance)];
    const KindNames& kinds = words.spokenKinds ? *words.spokenKinds : words.shownKinds;
    return std::string(kinds[At(announcement.kind)]) + ", " + Clock(words, announcement.clock) +
           ", " + std::to_string(distance) + (distance == 1 ? unit.one : unit.many) +
           words.beforePlace + place + ". " +
           WithThousandsSeparators(ValueFigure(announcement), words.thousands) +
           ValueUnit(announcement, words.spokenHeights) + ".";
}

const char* PoiKindName(PoiKind kind) {
    static constexpr const char* kNames[kPoiKindCount] = {
        "largest-city",     "nearest-city",   "highest-mountain",
        "nearest-mountain", "greatest-other", "nearest-other",
    };
    return kNames[static_cast<std::size_t>(kind)];
}

}  // namespace lumeridan
