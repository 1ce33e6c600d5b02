#include "tools/data/log/FlightLogExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

// Two rows: a city whose name and line need quoting, then a mountain seen from the antimeridian,
// its region in Latin-1.
const std::string kLog =
    "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
    "landmark_longitude,line\r\n"
    "2026-12-17T14:03:05Z,51.470600,-0.461941,12000,140.7,largest-city,\"Fish & \"\"Chips\"\", "
    "Town\",\"Kent, UK\",12345,51.500000,-0.100000,\"Largest City : [1 o'clock, 20 NM] Fish & "
    "\"\"Chips\"\", Town (Kent, UK) - 12345 people\"\r\n"
    "2026-12-17T14:05:05Z,-17.000000,180.000000,35000,90.0,highest-mountain,<Peak>,"
    "R\xe9union,3000,-17.500000,179.500000,\"Highest Mountain : [2 o'clock, 40 NM] <Peak> "
    "(R\xe9union) - 3000m\"\r\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FlightLogExport, ReadsEveryColumnOfEveryRow) {
    const FlightLogReading reading = ReadFlightLog(kLog);
    ASSERT_FALSE(reading.error) << *reading.error;
    ASSERT_EQ(reading.lines.size(), 2u);
    const LoggedLine& city = reading.lines[0];
    EXPECT_EQ(city.utc, "2026-12-17T14:03:05Z");
    EXPECT_DOUBLE_EQ(city.latitude, 51.4706);
    EXPECT_DOUBLE_EQ(city.longitude, -0.461941);
    EXPECT_DOUBLE_EQ(city.altitudeFt, 12000);
    EXPECT_DOUBLE_EQ(city.heading, 140.7);
    EXPECT_EQ(city.kind, "largest-city");
    EXPECT_EQ(city.name, "Fish & \"Chips\", Town");
    EXPECT_EQ(city.region, "Kent, UK");
    EXPECT_EQ(city.value, 12345);
    EXPECT_DOUBLE_EQ(city.landmarkLatitude, 51.5);
    EXPECT_DOUBLE_EQ(city.landmarkLongitude, -0.1);
    EXPECT_EQ(city.line,
              "Largest City : [1 o'clock, 20 NM] Fish & \"Chips\", Town (Kent, UK) - 12345 people");
    EXPECT_EQ(reading.lines[1].region, "R\xe9union");
}

TEST(FlightLogExport, RefusesWhatIsNoFlightLog) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: no header row"},
        {"\r\n\r\n", "line 1: no header row"},
        {"utc,latitude\r\n", "line 1: not a flight log's header"},
        {"\r\nutc,latitude\r\n", "line 2: not a flight log's header"},
    };
    for (const auto& c : cases) {
        const FlightLogReading reading = ReadFlightLog(c.text);
        ASSERT_TRUE(reading.error) << c.text;
        std::ostringstream said;
        said << *reading.error;
        EXPECT_EQ(said.str(), c.error);
    }
}

// A log cut short, edited or saved by a spreadsheet: every whole row is read, each other one is
// left out with its line and why.
TEST(FlightLogExport, ReadsEveryWholeRowOfADamagedLog) {
    const std::string header = kLog.substr(0, kLog.find("\r\n") + 2);
    const std::string rows = kLog.substr(header.size());
    const std::string firstRow = rows.substr(0, rows.find("\r\n") + 2);
    const struct {
        std::string name;
        std::string text;
        std::size_t lines;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"whole", kLog, 2, {}},
        {"byte order mark", "\xEF\xBB\xBF" + kLog, 2, {}},
        {"blank lines",
         header + "\r\n" + firstRow + "\n\r\n" + rows.substr(firstRow.size()),
         2,
         {}},
        {"cut inside a quoted field of the last row",
         kLog.substr(0, kLog.size() - 30),
         1,
         {"line 3: a quoted field opened here is never closed (the log was cut short?)"}},
        {"cut between fields of the last row",
         header + firstRow + "2026-12-17T14:05:05Z,-17.0,18",
         1,
         {"line 3: 3 columns, not 12"}},
        {"a row of one word", header + firstRow + "garbage\r\n", 1, {"line 3: 1 column, not 12"}},
        {"bad numbers",
         header + "t,north,0,0,0,k,n,r,1,0,0,l\r\n" + firstRow + "t,0,0,0,0,k,n,r,1.5,0,0,l\n",
         1,
         {"line 2: column latitude: \"north\" is not a number",
          "line 4: column value: \"1.5\" is not a whole number"}},
    };
    for (const auto& c : cases) {
        const FlightLogReading reading = ReadFlightLog(c.text);
        ASSERT_FALSE(reading.error) << c.name;
        EXPECT_EQ(reading.lines.size(), c.lines) << c.name;
        std::vector<std::string> leftOut;
        for (const FlightLogProblem& problem : reading.leftOut) {
            std::ostringstream said;
            said << problem;
            leftOut.push_back(said.str());
        }
        EXPECT_EQ(leftOut, c.leftOut) << c.name;
        if (!reading.lines.empty()) {
            EXPECT_EQ(reading.lines[0].name, "Fish & \"Chips\", Town") << c.name;
        }
    }
}

TEST(FlightLogExport, UserpointsHoldEachPlaceOnceInLittleNavmapsColumns) {
    std::vector<LoggedLine> lines = ReadFlightLog(kLog).lines;
    lines.push_back(lines[0]);  // the city again, later
    std::ostringstream out;
    WriteUserpoints(lines, "flight.csv", out);
    const CsvText csv = ParseCsv(out.str());
    ASSERT_FALSE(csv.openQuoteLine);
    const auto& records = csv.records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{
                              "Settlement", "Fish & \"Chips\", Town", "", "51.500000", "-0.100000",
                              "0", "0", "Lumeridan largest-city, population 12345", lines[0].line,
                              "Kent, UK", "250", "2026-12-17T14:03:05Z", "flight.csv"}));
    // A mountain's height in metres is the point's elevation in feet.
    EXPECT_EQ(records[1][0], "Mountain");
    EXPECT_EQ(records[1][1], "<Peak>");
    EXPECT_EQ(records[1][5], "9843");
}

TEST(FlightLogExport, KmlHasTheTrackAndAPlacemarkALine) {
    std::ostringstream out;
    WriteKml(ReadFlightLog(kLog).lines, "flight", out);
    const std::string kml = out.str();
    EXPECT_NE(kml.find("<coordinates>-0.461941,51.470600,3657.6 180.000000,-17.000000,10668.0 "
                       "</coordinates>"),
              std::string::npos);
    EXPECT_NE(kml.find("<name>Fish &amp; &quot;Chips&quot;, Town</name>"), std::string::npos);
    EXPECT_NE(kml.find("<Point><coordinates>179.500000,-17.500000,0</coordinates></Point>"),
              std::string::npos);
    EXPECT_NE(kml.find("<TimeStamp><when>2026-12-17T14:05:05Z</when></TimeStamp>"),
              std::string::npos);
}

TEST(FlightLogExport, GpxFollowsTheSchemaAndCarriesEachLandmarkAsAWaypoint) {
    TempDirectory directory;
    const std::string gpxPath = (directory.Path() / "out.gpx").string();
    const std::string report = (directory.Path() / "xmllint.txt").string();
    {
        std::ofstream file(gpxPath, std::ios::binary);
        WriteGpx(ReadFlightLog(kLog).lines, "flight-20261217T140305Z", file);
    }
    const std::string command =
        "xmllint --noout --schema '" LUMERIDAN_GPX_SCHEMA "' '" + gpxPath + "' 2>'" + report + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(report);
    const std::string gpx = ReadAll(gpxPath);
    // The second waypoint: from the antimeridian, in UTF-8, with its line as the description
    // and its value and region among the extensions.
    EXPECT_NE(gpx.find("<wpt lat=\"-17.500000\" lon=\"179.500000\">\n"
                       "    <ele>3000</ele>\n"
                       "    <time>2026-12-17T14:05:05Z</time>\n"
                       "    <name>&lt;Peak&gt;</name>\n"
                       "    <desc>Highest Mountain : [2 o'clock, 40 NM] &lt;Peak&gt; "
                       "(R\xc3\xa9union) - 3000m</desc>\n"
                       "    <type>highest-mountain</type>\n"
                       "    <extensions>\n"
                       "      <lumeridan:value>3000</lumeridan:value>\n"
                       "      <lumeridan:region>R\xc3\xa9union</lumeridan:region>\n"
                       "    </extensions>\n"),
              std::string::npos)
        << gpx;
    EXPECT_NE(gpx.find("<trkpt lat=\"-17.000000\" lon=\"-180.000000\">\n"
                       "        <ele>10668.0</ele>\n"),
              std::string::npos);
}

}  // namespace

}  // namespace lumeridan
