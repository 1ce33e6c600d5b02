#include "core/Wording.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Announcer.h"
#include "core/Utf8.h"
#include "tests/core/CoreHarness.h"

namespace lumeridan {

namespace {

struct WordedCase {
    PoiKind kind;
    Wording wording;
    const char* shown;
    const char* spoken;
};

// Reading lies at 2 o'clock, 15.3 NM away (28.3 km); Mont Blanc at 1 o'clock, 80.9 NM
// (4808 m, 15774.3 ft); Heathrow at 12 o'clock, 1 NM (1.15 mi).
Announcement Worded(const WordedCase& row) {
    Announcement announcement;
    announcement.kind = row.kind;
    announcement.wording = row.wording;
    switch (row.kind) {
        case PoiKind::LargestCity:
        case PoiKind::NearestCity:
            announcement.clock = 2;
            announcement.exactDistanceNm = 15.3;
            announcement.landmark = Landmark(51.45, -0.97, 174224, "Reading", "England");
            break;
        case PoiKind::HighestMountain:
        case PoiKind::NearestMountain:
            announcement.clock = 1;
            announcement.exactDistanceNm = 80.9;
            announcement.landmark = Landmark(45.83, 6.86, 4808, "Mont Blanc", "France");
            break;
        case PoiKind::GreatestOther:
        case PoiKind::NearestOther:
            announcement.clock = 12;
            announcement.exactDistanceNm = 1.0;
            announcement.landmark = Landmark(51.47, -0.45, 3902, "Heathrow (EGLL)", "England");
            break;
    }
    announcement.distanceNm = static_cast<std::int32_t>(announcement.exactDistanceNm);
    return announcement;
}

class WordedTable : public ::testing::TestWithParam<WordedCase> {};

TEST_P(WordedTable, ShowsAndSpeaksInTheLanguageAndUnits) {
    const Announcement announcement = Worded(GetParam());
    EXPECT_EQ(ShownLine(announcement), GetParam().shown);
    EXPECT_EQ(SpokenForm(announcement), GetParam().spoken);
}

constexpr Wording In(Language language, DistanceUnit distance, HeightUnit height) {
    return {language, distance, height};
}

constexpr auto kNm = DistanceUnit::NauticalMiles;
constexpr auto kKm = DistanceUnit::Kilometres;
constexpr auto kMi = DistanceUnit::StatuteMiles;
constexpr auto kM = HeightUnit::Metres;
constexpr auto kFt = HeightUnit::Feet;

INSTANTIATE_TEST_SUITE_P(
    English, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::LargestCity, In(Language::English, kKm, kM),
                   "Largest City : [2 o'clock, 28 km] Reading (England) - 174224 people",
                   "Largest city, 2 o'clock, 28 kilometres: Reading, England. 174,224 people."},
        WordedCase{PoiKind::HighestMountain, In(Language::English, kNm, kFt),
                   "Highest Mountain : [1 o'clock, 80 NM] Mont Blanc (France) - 15774ft",
                   "Highest mountain, 1 o'clock, 80 nautical miles: Mont Blanc, France. 15,774 "
                   "feet."},
        WordedCase{PoiKind::NearestOther, In(Language::English, kMi, kM),
                   "Nearest Other : [12 o'clock, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Nearest other, 12 o'clock, 1 mile: Heathrow (EGLL), England. 3,902."}));

INSTANTIATE_TEST_SUITE_P(
    German, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::LargestCity, In(Language::German, kKm, kM),
                   "Größte Stadt : [2 Uhr, 28 km] Reading (England) - 174224 Einwohner",
                   "Größte Stadt, 2 Uhr, 28 Kilometer: Reading, England. 174.224 Einwohner."},
        WordedCase{PoiKind::NearestMountain, In(Language::German, kNm, kM),
                   "Nächster Berg : [1 Uhr, 80 NM] Mont Blanc (France) - 4808 m",
                   "Nächster Berg, 1 Uhr, 80 Seemeilen: Mont Blanc, France. 4.808 Meter."},
        WordedCase{PoiKind::GreatestOther, In(Language::German, kMi, kFt),
                   "Größtes Objekt : [12 Uhr, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Größtes Objekt, 12 Uhr, 1 Meile: Heathrow (EGLL), England. 3.902."}));

INSTANTIATE_TEST_SUITE_P(
    French, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::NearestCity, In(Language::French, kKm, kM),
                   "Ville la plus proche : [2 heures, 28 km] Reading (England) - 174224 habitants",
                   "Ville la plus proche, 2 heures, 28 kilomètres : Reading, England. 174 224 "
                   "habitants."},
        WordedCase{PoiKind::HighestMountain, In(Language::French, kNm, kFt),
                   "Plus haut sommet : [1 heure, 80 NM] Mont Blanc (France) - 15774 ft",
                   "Plus haut sommet, 1 heure, 80 nautiques : Mont Blanc, France. 15 774 pieds."},
        WordedCase{PoiKind::NearestOther, In(Language::French, kMi, kM),
                   "Site le plus proche : [12 heures, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Site le plus proche, 12 heures, 1 mile : Heathrow (EGLL), England. 3 902."}));

INSTANTIATE_TEST_SUITE_P(
    Spanish, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::LargestCity, In(Language::Spanish, kKm, kM),
                   "Ciudad más grande : [a las 2, 28 km] Reading (England) - 174224 habitantes",
                   "Ciudad más grande, a las 2, 28 kilómetros: Reading, England. 174.224 "
                   "habitantes."},
        WordedCase{PoiKind::NearestMountain, In(Language::Spanish, kNm, kM),
                   "Montaña más cercana : [a la 1, 80 NM] Mont Blanc (France) - 4808 m",
                   "Montaña más cercana, a la 1, 80 millas náuticas: Mont Blanc, France. 4.808 "
                   "metros."},
        WordedCase{PoiKind::GreatestOther, In(Language::Spanish, kMi, kFt),
                   "Sitio más grande : [a las 12, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Sitio más grande, a las 12, 1 milla: Heathrow (EGLL), England. 3.902."}));

INSTANTIATE_TEST_SUITE_P(
    Italian, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::NearestCity, In(Language::Italian, kKm, kM),
                   "Città più vicina : [ore 2, 28 km] Reading (England) - 174224 abitanti",
                   "Città più vicina, ore 2, 28 chilometri: Reading, England. 174.224 abitanti."},
        WordedCase{PoiKind::HighestMountain, In(Language::Italian, kNm, kFt),
                   "Montagna più alta : [ore 1, 80 NM] Mont Blanc (France) - 15774 ft",
                   "Montagna più alta, ore 1, 80 miglia nautiche: Mont Blanc, France. 15.774 "
                   "piedi."},
        WordedCase{PoiKind::NearestOther, In(Language::Italian, kMi, kM),
                   "Luogo più vicino : [ore 12, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Luogo più vicino, ore 12, 1 miglio: Heathrow (EGLL), England. 3.902."}));

INSTANTIATE_TEST_SUITE_P(
    Portuguese, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::LargestCity, In(Language::Portuguese, kKm, kM),
                   "Maior cidade : [às 2 horas, 28 km] Reading (England) - 174224 habitantes",
                   "Maior cidade, às 2 horas, 28 quilômetros: Reading, England. 174.224 "
                   "habitantes."},
        WordedCase{PoiKind::NearestMountain, In(Language::Portuguese, kNm, kM),
                   "Montanha mais próxima : [à 1 hora, 80 NM] Mont Blanc (France) - 4808 m",
                   "Montanha mais próxima, à 1 hora, 80 milhas náuticas: Mont Blanc, France. "
                   "4.808 metros."},
        WordedCase{PoiKind::GreatestOther, In(Language::Portuguese, kMi, kFt),
                   "Maior local : [às 12 horas, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Maior local, às 12 horas, 1 milha: Heathrow (EGLL), England. 3.902."}));

INSTANTIATE_TEST_SUITE_P(
    Dutch, WordedTable,
    ::testing::Values(
        WordedCase{PoiKind::NearestCity, In(Language::Dutch, kKm, kM),
                   "Dichtstbijzijnde stad : [2 uur, 28 km] Reading (England) - 174224 inwoners",
                   "Dichtstbijzijnde stad, 2 uur, 28 kilometer: Reading, England. 174.224 "
                   "inwoners."},
        WordedCase{PoiKind::HighestMountain, In(Language::Dutch, kNm, kFt),
                   "Hoogste berg : [1 uur, 80 NM] Mont Blanc (France) - 15774 ft",
                   "Hoogste berg, 1 uur, 80 zeemijl: Mont Blanc, France. 15.774 voet."},
        WordedCase{PoiKind::NearestOther, In(Language::Dutch, kMi, kM),
                   "Dichtstbijzijnde object : [12 uur, 1 mi] Heathrow (EGLL) (England) - 3902",
                   "Dichtstbijzijnde object, 12 uur, 1 mijl: Heathrow (EGLL), England. 3.902."}));

struct DistanceCase {
    double exactNm;
    DistanceUnit unit;
    std::int32_t whole;
};

class DistanceEdges : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceEdges, CutsTheConvertedExactDistance) {
    EXPECT_EQ(WholeDistance(GetParam().exactNm, GetParam().unit), GetParam().whole);
}

constexpr double kNmPerKm = 1.0 / 1.852;

INSTANTIATE_TEST_SUITE_P(
    Units, DistanceEdges,
    ::testing::Values(DistanceCase{0.0, kNm, 0}, DistanceCase{0.0, kKm, 0},
                      DistanceCase{0.0, kMi, 0},
                      // 1.9 NM is 3.5 km: cutting the nautical miles first would give 1 km.
                      DistanceCase{1.9, kKm, 3}, DistanceCase{1.9, kNm, 1},
                      DistanceCase{kNmPerKm - 1e-9, kKm, 0}, DistanceCase{kNmPerKm + 1e-9, kKm, 1},
                      DistanceCase{10 * kNmPerKm - 1e-9, kKm, 9},
                      DistanceCase{10 * kNmPerKm + 1e-9, kKm, 10},
                      // The statute mile is 1.609344 km.
                      DistanceCase{1.609344 * kNmPerKm - 1e-9, kMi, 0},
                      DistanceCase{1.609344 * kNmPerKm + 1e-9, kMi, 1},
                      // The largest range is 500 NM, and a landmark counts until 501.
                      DistanceCase{500.999, kNm, 500}, DistanceCase{500.999, kKm, 927},
                      DistanceCase{500.999, kMi, 576}));

TEST(WholeHeight, ConvertsMetresToFeetTowardZeroAndSaturates) {
    EXPECT_EQ(WholeHeight(0, HeightUnit::Feet), 0);
    EXPECT_EQ(WholeHeight(4808, HeightUnit::Feet), 15774);
    EXPECT_EQ(WholeHeight(-430, HeightUnit::Feet), -1410);
    EXPECT_EQ(WholeHeight(INT_MAX, HeightUnit::Feet), INT_MAX);
    EXPECT_EQ(WholeHeight(INT_MIN, HeightUnit::Feet), INT_MIN);
    EXPECT_EQ(WholeHeight(-430, HeightUnit::Metres), -430);
}

TEST(ShownLine, TheLargestRangeInKilometres) {
    WordedCase row{PoiKind::LargestCity, In(Language::German, kKm, kM), "", ""};
    Announcement announcement = Worded(row);
    announcement.exactDistanceNm = 500.999;
    announcement.distanceNm = 500;
    EXPECT_EQ(ShownLine(announcement),
              "Größte Stadt : [2 Uhr, 927 km] Reading (England) - 174224 Einwohner");
}

bool IsWellFormedUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(std::string_view(text).substr(at));
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

TEST(ShownLine, OtherLanguagesCutBetweenCharacters) {
    // Shifting the name by one byte at a time brings each byte of a two-byte letter to the cut.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        std::string name(shift, 'a');
        for (int letter = 0; letter < 60; ++letter) {
            name += "ö";
        }
        WordedCase row{PoiKind::LargestCity, In(Language::German, kKm, kM), "", ""};
        Announcement announcement = Worded(row);
        announcement.landmark.name = name;
        const std::string line = ShownLine(announcement);
        EXPECT_GE(line.size(), kMaxLineLength - 1) << shift;
        EXPECT_LE(line.size(), kMaxLineLength) << shift;
        EXPECT_TRUE(IsWellFormedUtf8(line)) << shift;
        EXPECT_EQ(line.rfind("Größte Stadt : [2 Uhr, 28 km] " + std::string(shift, 'a'), 0), 0u);

        // English keeps its cut after exactly 124 bytes, inside a letter or not.
        announcement.wording = Wording{};
        EXPECT_EQ(ShownLine(announcement).size(), kMaxLineLength) << shift;
    }
}

TEST(ShownLine, ASingleByteNameIsCutAsTheEnglishLineCutsIt) {
    WordedCase row{PoiKind::LargestCity, In(Language::German, kKm, kM), "", ""};
    Announcement announcement = Worded(row);
    announcement.landmark.name = std::string(200, '\xE9');  // Latin-1 letters, no UTF-8
    EXPECT_EQ(ShownLine(announcement).size(), kMaxLineLength);
}

TEST(AnnounceNext, WordsTheLineAsTheSettingsSay) {
    CoreHarness harness;
    harness.core.cityList = {Landmark(0.5, 0, 100000, "City", "Region")};
    DialogSettings values = Dialog(100, true, 0x01);
    values.wording = In(Language::German, kKm, kFt);
    harness.core.GetActiveSettings().Apply(values);
    harness.core.GetActiveSettings().cosLatitude = CosLatitudeAt(0.0);

    const std::optional<Announcement> line = harness.AnnounceNext(FlightSample{0, 0, 20000, 0});

    ASSERT_TRUE(line);
    // 30 NM are 55.56 km.
    EXPECT_EQ(line->text, "Größte Stadt : [12 Uhr, 55 km] City (Region) - 100000 Einwohner");
    EXPECT_EQ(line->distanceNm, 30);
    EXPECT_DOUBLE_EQ(line->exactDistanceNm, 30.0);
    EXPECT_EQ(line->wording, values.wording);
}

}  // namespace

}  // namespace lumeridan
