#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"
#include "tests/tools/data/DataToolRun.h"
#include "tests/tools/data/LandmarkFileLoad.h"
#include "tools/data/DataCommands.h"

namespace lumeridan {

namespace {

// A GeoNames table line: the columns the tool reads, the others filled as the dump has them.
std::string GeoLine(const std::string& name, const std::string& latitude,
                    const std::string& longitude, const std::string& featureClass,
                    const std::string& code, const std::string& admin1,
                    const std::string& population, const std::string& elevation,
                    const std::string& dem) {
    return "1\t" + name + "\t" + name + "\talt,names\t" + latitude + "\t" + longitude + "\t" +
           featureClass + "\t" + code + "\tCH\t\t" + admin1 + "\t\t\t\t" + population + "\t" +
           elevation + "\t" + dem + "\tEurope/Zurich\t2024-01-01\n";
}

class DataImportTest : public ::testing::Test {
  protected:
    std::string Out() const { return (directory_.Path() / "out").string(); }
    std::string OutFile(const char* name) const {
        return (directory_.Path() / "out" / name).string();
    }
    TempDirectory directory_;
};

TEST_F(DataImportTest, GeoNamesDumpGivesCitiesAndPeaksThatLoadAsWritten) {
    const std::string dump =
        GeoLine("Zürich", "47.36667", "8.55", "P", "PPLA", "ZH", "341730", "", "429") +
        GeoLine("Zürich", "47.37", "8.56", "P", "PPL", "ZH", "1000", "", "429") +  // duplicate
        GeoLine("Oerlikon", "47.41", "8.54", "P", "PPLX", "ZH", "20000", "", "440") +
        GeoLine("Weiler", "47.2", "8.4", "P", "PPL", "ZH", "0", "", "500") +
        GeoLine("Matterhorn", "45.97639", "7.65833", "T", "PK", "VS", "0", "4478", "4400") +
        GeoLine("Piz, \"Bernina\"", "46.38", "9.9", "T", "MT", "GR", "0", "", "3900") +
        GeoLine("No Height", "46.1", "7.1", "T", "PK", "VS", "0", "", "-9999") +
        GeoLine("#Hash", "46.2", "7.2", "T", "PK", "VS", "0", "1200", "") +
        GeoLine("Ridge", "46.3", "7.3", "T", "RDGE", "VS", "0", "2000", "");
    const std::string path = directory_.WriteFile("CH.txt", dump);
    const std::string admin1 = directory_.WriteFile(
        "admin1CodesASCII.txt", "CH.ZH\tZurich\tZurich\t1\nCH.VS\tValais\tValais\t2\n");
    const std::string countries =
        directory_.WriteFile("countryInfo.txt",
                             "#ISO\tISO3\tISO-Numeric\tfips\tCountry\n"
                             "CH\tCHE\t756\tSZ\tSwitzerland\tBern\t1\t1\tEU\t.ch\tCHF\tFranc\t41\t"
                             "####\t^\\d{4}$\tde-CH\t2658434\tDE,IT\t\n");

    const RunResult result = RunTool({"import", path, admin1, countries, "--out", Out()});
    ASSERT_EQ(result.status, 0) << result.err;

    const PoiList cities = Load(OutFile("Lumeridan_Cities.csv"), 47.0, 8.0);
    ASSERT_EQ(cities.size(), 1U);  // the duplicate merged, the section and the hamlet left out
    EXPECT_EQ(cities[0].name, "Zürich");
    EXPECT_EQ(cities[0].value, 341730);
    EXPECT_DOUBLE_EQ(cities[0].latitude, 47.36667);
    EXPECT_DOUBLE_EQ(cities[0].longitude, 8.55);
    EXPECT_EQ(cities[0].region, "Zurich, Switzerland");

    const PoiList peaks = Load(OutFile("Lumeridan_Mountains.csv"), 46.0, 8.0);
    ASSERT_EQ(peaks.size(), 3U);
    EXPECT_EQ(Named(peaks, "Matterhorn")->value, 4478);
    // Without an elevation the terrain model's value stands in; a comma would split the name.
    ASSERT_NE(Named(peaks, "Piz; \"Bernina\""), nullptr);
    EXPECT_EQ(Named(peaks, "Piz; \"Bernina\"")->value, 3900);
    EXPECT_EQ(Named(peaks, "Piz; \"Bernina\"")->region, "GR, Switzerland");
    // A leading '#' would make the line a comment.
    ASSERT_NE(Named(peaks, "Hash"), nullptr);
    EXPECT_EQ(Named(peaks, "No Height"), nullptr);

    const std::string header = ReadAll(OutFile("Lumeridan_Cities.csv"));
    EXPECT_NE(header.find("CH.txt"), std::string::npos);
    EXPECT_NE(header.find("GeoNames (www.geonames.org), CC BY 4.0"), std::string::npos);
    EXPECT_NE(header.find("2026-01-02"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(OutFile("Lumeridan_Others.csv")));
}

TEST_F(DataImportTest, FiltersChooseWhatIsTaken) {
    const std::string dump = GeoLine("Big", "47.0", "8.0", "P", "PPL", "ZH", "50000", "", "400") +
                             GeoLine("Small", "47.1", "8.1", "P", "PPL", "ZH", "900", "", "400") +
                             GeoLine("Far", "10.0", "8.0", "P", "PPL", "ZH", "90000", "", "400") +
                             GeoLine("Ridge", "46.3", "7.3", "T", "RDGE", "VS", "0", "2000", "") +
                             GeoLine("Low", "46.4", "7.4", "T", "PK", "VS", "0", "800", "") +
                             GeoLine("Dem only", "46.5", "7.5", "T", "PK", "VS", "0", "", "1500");
    const std::string path = directory_.WriteFile("CH.txt", dump);
    const RunResult result =
        RunTool({"import", path, "--out", Out(), "--min-population", "1000", "--box", "40,0,50,10",
                 "--feature-codes", "pk,RDGE", "--min-elevation", "1000", "--no-terrain-model"});
    ASSERT_EQ(result.status, 0) << result.err;
    const PoiList cities = Load(OutFile("Lumeridan_Cities.csv"), 45.0, 8.0);
    ASSERT_EQ(cities.size(), 1U);
    EXPECT_EQ(cities[0].name, "Big");
    const PoiList peaks = Load(OutFile("Lumeridan_Mountains.csv"), 45.0, 8.0);
    ASSERT_EQ(peaks.size(), 1U);
    EXPECT_EQ(peaks[0].name, "Ridge");
    EXPECT_NE(ReadAll(OutFile("Lumeridan_Cities.csv")).find("--min-population 1000"),
              std::string::npos);
}

TEST_F(DataImportTest, AirportsUserpointsAndWaypointsBecomeOthersByTheirType) {
    const std::string airports = directory_.WriteFile(
        "airports.csv",
        "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\","
        "\"continent\",\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\","
        "\"gps_code\",\"iata_code\",\"local_code\",\"home_link\",\"wikipedia_link\","
        "\"keywords\"\r\n"
        "1,\"LSZH\",\"large_airport\",\"Zürich Airport\",47.458056,8.548056,1416,\"EU\",\"CH\","
        "\"CH-ZH\",\"Zurich\",\"yes\",\"LSZH\",\"ZRH\",,,,\"Kloten, \"\"Unique\"\"\"\r\n"
        "2,\"CH-0001\",\"small_airport\",\"Grass Strip\",47.1,8.1,1500,\"EU\",\"CH\",\"CH-ZH\","
        "\"\",\"no\",,,,,,\r\n"
        "3,\"LSZB\",\"medium_airport\",\"Bern, Belp\",46.91,7.50,1674,\"EU\",\"CH\",\"CH-BE\","
        "\"Bern\",\"yes\",\"LSZB\",,,,,\r\n");
    const std::string regions = directory_.WriteFile(
        "regions.csv",
        "\"id\",\"code\",\"local_code\",\"name\",\"continent\",\"iso_country\"\n"
        "1,\"CH-ZH\",\"ZH\",\"Zürich\",\"EU\",\"CH\"\n");
    const std::string userpoints = directory_.WriteFile(
        "userpoints.csv",
        "\xEF\xBB\xBFType,Name,Ident,Latitude,Longitude,Altitude,Magnetic Declination,Tags,"
        "Description,Region\r\n"
        "Mountain,\"Rigi, Kulm\",,47.0567,8.4853,5896,0,,,Schwyz\r\n"
        "City,Luzern,,47.05,8.3,1430,0,,,\r\n"
        "VRP,\"Tab\there\",VRP1,47.2,8.6,1000,0,,,\r\n");
    const std::string gpx = directory_.WriteFile(
        "points.gpx",
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">\n"
        "<wpt lat=\"46.8\" lon='8.2'><ele>2000.4</ele><name>Pilatus &amp; Co</name>"
        "<sym>Summit</sym></wpt>\n"
        "<wpt lat=\"46.9\" lon=\"8.3\">\n  <name><![CDATA[Lake <Viewpoint>]]></name>\n"
        "  <ele>500</ele>\n</wpt>\n<wpt lat=\"46.95\" lon=\"8.35\"/>\n</gpx>\n");

    const RunResult result =
        RunTool({"import", airports, regions, userpoints, gpx, "--out", Out()});
    ASSERT_EQ(result.status, 0) << result.err;

    const PoiList others = Load(OutFile("Lumeridan_Others.csv"), 47.0, 8.0);
    ASSERT_EQ(others.size(), 4U);  // no small airport; the nameless waypoint left out
    EXPECT_EQ(Named(others, "Zürich Airport (LSZH)")->value, 1416);
    EXPECT_EQ(Named(others, "Zürich Airport (LSZH)")->region, "Zürich, CH");
    EXPECT_EQ(Named(others, "Bern; Belp (LSZB)")->region, "CH-BE, CH");
    EXPECT_EQ(Named(others, "Tab here")->value, 1000);
    EXPECT_EQ(Named(others, "Lake <Viewpoint>")->value, 1640);  // 500 m in feet

    const PoiList peaks = Load(OutFile("Lumeridan_Mountains.csv"), 47.0, 8.0);
    ASSERT_EQ(peaks.size(), 2U);
    EXPECT_EQ(Named(peaks, "Rigi; Kulm")->value, 1797);  // 5896 ft in metres
    EXPECT_EQ(Named(peaks, "Rigi; Kulm")->region, "Schwyz");
    EXPECT_EQ(Named(peaks, "Pilatus & Co")->value, 2000);

    const PoiList cities = Load(OutFile("Lumeridan_Cities.csv"), 47.0, 8.0);
    ASSERT_EQ(cities.size(), 1U);
    EXPECT_EQ(cities[0].name, "Luzern");
}

TEST_F(DataImportTest, BadInputIsRefusedWithItsLineAndNothingIsWritten) {
    const std::string good = GeoLine("Big", "47.0", "8.0", "P", "PPL", "ZH", "50000", "", "1");
    struct Case {
        const char* what;
        std::string content;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"truncated dump", good + good.substr(0, 30), ":2: 7 tab-separated columns"},
        {"cut at the end",
         good + GeoLine("Lake", "47.0", "8.0", "H", "LK", "ZH", "0", "", "1").substr(0, 60),
         "input.txt:2: the last line has no line end"},
        {"invalid UTF-8", good + GeoLine("B\xFFg", "47.0", "8.0", "P", "PPL", "ZH", "5", "", "1"),
         ":2: the name or region is not valid UTF-8"},
        {"binary", good + std::string("\x01\x02\0\x03", 4), "input.txt:2: NUL byte"},
        {"out of range", GeoLine("Big", "97.0", "8.0", "P", "PPL", "ZH", "50000", "", "1"),
         ":1: latitude 97 or longitude 8 out of range"},
        {"unknown", "just some text\n", "not recognised"},
        {"open quote", "Type,Name,Ident,Latitude,Longitude\nPOI,\"Open,,1,2\n",
         "input.txt:2: a quoted field opened here is never closed"},
        {"open quote before more lines",
         "Type,Name,Ident,Latitude,Longitude\nPOI,\"Open,,1,2\nPOI,B,,3,4\nPOI,C,,5,6\n",
         "input.txt:2: a quoted field opened here is never closed"},
        {"open waypoint", "<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>x</name>\n",
         "ends inside a <wpt>"},
    };
    for (const Case& c : cases) {
        const std::string path = directory_.WriteFile("input.txt", c.content);
        const RunResult result = RunTool({"import", path, "--out", Out()});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find("\nNothing was written.\n"), std::string::npos) << c.what;
        EXPECT_FALSE(std::filesystem::exists(Out())) << c.what;
    }
    const RunResult directory = RunTool({"import", directory_.Path().string(), "--out", Out()});
    EXPECT_NE(directory.err.find("is a directory"), std::string::npos);
}

TEST_F(DataImportTest, ExistingFilesAreReplacedOnlyWhenForced) {
    const std::string path = directory_.WriteFile(
        "CH.txt", GeoLine("Big", "47.0", "8.0", "P", "PPL", "ZH", "5", "", "1"));
    std::filesystem::create_directories(Out());
    std::ofstream(OutFile("Lumeridan_Cities.csv"), std::ios::binary) << "Old,1,47,8,x\n";
    const RunResult refused = RunTool({"import", path, "--out", Out()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(ReadAll(OutFile("Lumeridan_Cities.csv")), "Old,1,47,8,x\n");
    ASSERT_EQ(RunTool({"import", path, "--out", Out(), "--force"}).status, 0);
    EXPECT_EQ(Load(OutFile("Lumeridan_Cities.csv"), 47.0, 8.0).at(0).name, "Big");
    // Nothing is left behind but the three files.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Out())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1U);
}

// Filters that would take nothing, or not what was meant, are refused before any file is read,
// in one line that names what is valid.
TEST_F(DataImportTest, UnknownFilterValuesAreRefusedUpFront) {
    const struct {
        std::vector<std::string> filter;
        const char* said;
    } cases[] = {
        {{"--airport-types", "jumbo"},
         "--airport-types: unknown airport type \"jumbo\"; the types are medium_airport, "
         "large_airport, small_airport, heliport, seaplane_base, balloonport, closed"},
        {{"--airport-types", "large_airport,jumbo"},
         "--airport-types: unknown airport type \"jumbo\""},
        {{"--airport-types", ","}, "--airport-types: give at least one type"},
        {{"--countries", "CHE"},
         "--countries: \"CHE\" is not a two-letter country code (ISO 3166, such as CH)"},
        {{"--feature-codes", "PK,4"}, "--feature-codes: \"4\" is not a GeoNames feature code"},
        {{"--box", "91,0,95,10"}, "--box: latitude 91 is beyond -90 to 90"},
        {{"--box", "10,-181,20,10"}, "--box: longitude -181 is beyond -180 to 180"},
        {{"--box", "20,0,10,10"}, "--box: south 20 is north of north 10"},
        {{"--box", "1,2,3"}, "--box: give four edges"},
    };
    const std::string dump = directory_.WriteFile(
        "CH.txt", GeoLine("Big", "47.0", "8.0", "P", "PPL", "ZH", "5", "", "1"));
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"import", dump, "--out", Out()};
        arguments.insert(arguments.end(), c.filter.begin(), c.filter.end());
        const RunResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 2) << c.said;
        EXPECT_NE(result.err.find(std::string("lumeridan-data import: ") + c.said),
                  std::string::npos)
            << result.err;
        // One line, with where to read more, instead of the whole usage.
        EXPECT_NE(result.err.find("(see lumeridan-data import --help)\n"), std::string::npos);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
}

// A run that writes nothing says so and fails: nothing passed the filters, or the inputs only
// name regions and countries.
TEST_F(DataImportTest, ARunThatWritesNothingFails) {
    const std::string dump = directory_.WriteFile(
        "CH.txt", GeoLine("Big", "47.0", "8.0", "P", "PPL", "ZH", "5", "", "1"));
    const std::string admin1 =
        directory_.WriteFile("admin1CodesASCII.txt", "CH.ZH\tZurich\tZurich\t1\n");
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"import", dump, "--out", Out(), "--min-population", "1000"},
         "lumeridan-data import: no landmark passed the filters\nNothing was written.\n"},
        {{"import", admin1, "--out", Out()},
         "lumeridan-data import: no landmark source among the inputs"},
    };
    for (const auto& c : cases) {
        const RunResult result = RunTool(c.arguments);
        EXPECT_EQ(result.status, 1) << c.said;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Nothing was written.\n"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(OutFile("Lumeridan_Cities.csv")));
    }
}

// Waypoints of a GPX file whose elements carry a namespace prefix.
TEST_F(DataImportTest, NamespacedGpxGivesItsWaypoints) {
    const std::string gpx = directory_.WriteFile(
        "points.gpx",
        "<?xml version=\"1.0\"?>\n"
        "<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
        "<gpx:wpt lat=\"46.8\" lon=\"8.2\"><gpx:ele>2000</gpx:ele><gpx:name>Pilatus</gpx:name>"
        "<gpx:type>Summit</gpx:type></gpx:wpt>\n</gpx:gpx>\n");
    const RunResult result = RunTool({"import", gpx, "--out", Out()});
    ASSERT_EQ(result.status, 0) << result.err;
    const PoiList peaks = Load(OutFile("Lumeridan_Mountains.csv"), 47.0, 8.0);
    ASSERT_EQ(peaks.size(), 1U);
    EXPECT_EQ(peaks[0].name, "Pilatus");
    EXPECT_EQ(peaks[0].value, 2000);
}

TEST(DataProgramTest, AnswersHelpVersionAndUnknownCommands) {
    EXPECT_EQ(RunTool({"--help"}).status, 0);
    EXPECT_NE(RunTool({"--help"}).out.find("--min-population"), std::string::npos);
    EXPECT_NE(RunTool({"--version"}).out.find("lumeridan-data "), std::string::npos);
    EXPECT_EQ(RunTool({"fly"}).status, 2);
    EXPECT_EQ(RunTool({"fly"}).err,
              "lumeridan-data: unknown command \"fly\" (see lumeridan-data --help)\n");
    EXPECT_EQ(RunTool({}).status, 2);
    EXPECT_EQ(RunTool({"import", "--format", "shapefile", "x"}).status, 2);
}

}  // namespace

}  // namespace lumeridan
