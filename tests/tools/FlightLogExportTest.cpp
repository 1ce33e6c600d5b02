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
    const std::string header = kLog.substr(0, kLog.find("\r\n") + 2);
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: no header row"},
        {"utc,latitude\r\n", "line 1: not a flight log's header"},
        {header + "a,b,c\r\n", "row 1: 3 columns, not 12"},
        {header + "t,north,0,0,0,k,n,r,1,0,0,l\r\n", "row 1: a number is not a number"},
        {header + "t,0,0,0,0,k,\"open,r,1,0,0,l\r\n", "a quoted field is never closed"},
    };
    for (const auto& c : cases) {
        const FlightLogReading reading = ReadFlightLog(c.text);
        ASSERT_TRUE(reading.error) << c.text;
        EXPECT_EQ(*reading.error, c.error);
    }
}

TEST(FlightLogExport, UserpointsHoldEachPlaceOnceInLittleNavmapsColumns) {
    std::vector<LoggedLine> lines = ReadFlightLog(kLog).lines;
    lines.push_back(lines[0]);  // the city again, later
    std::ostringstream out;
    WriteUserpoints(lines, "flight.csv", out);
    const auto records = ParseCsv(out.str());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0], (std::vector<std::string>{
                                 "POI", "Fish & \"Chips\", Town", "", "51.500000", "-0.100000", "0",
                                 "0", "Lumeridan largest-city", lines[0].line, "", "250",
                                 "2026-12-17T14:03:05Z", "flight.csv"}));
    // A mountain's height in metres is the point's elevation in feet.
    EXPECT_EQ((*records)[1][1], "<Peak>");
    EXPECT_EQ((*records)[1][5], "9843");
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

class LogCommand : public ::testing::Test {
  protected:
    int Run(const std::vector<std::string>& arguments) {
        return RunLogCommand(arguments, out, err);
    }
    std::string In(const char* name) const { return (directory.Path() / name).string(); }

    TempDirectory directory;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LogCommand, GpxFollowsTheSchemaAndCarriesEachLandmarkAsAWaypoint) {
    const std::string flight = directory.WriteFile("flight-20261217T140305Z.csv", kLog);
    ASSERT_EQ(Run({flight, "--gpx", In("out.gpx"), "--userpoints", In("points.csv"), "--kml",
                   In("out.kml")}),
              0)
        << err.str();
    const std::string command = "xmllint --noout --schema '" LUMERIDAN_GPX_SCHEMA "' '" +
                                In("out.gpx") + "' 2>'" + In("xmllint.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(In("xmllint.txt"));
    const std::string gpx = ReadAll(In("out.gpx"));
    // The second waypoint: from the antimeridian, in UTF-8, with its line as the description.
    EXPECT_NE(gpx.find("<wpt lat=\"-17.500000\" lon=\"179.500000\">\n"
                       "    <ele>3000</ele>\n"
                       "    <time>2026-12-17T14:05:05Z</time>\n"
                       "    <name>&lt;Peak&gt;</name>\n"
                       "    <desc>Highest Mountain : [2 o'clock, 40 NM] &lt;Peak&gt; "
                       "(R\xc3\xa9union) - 3000m</desc>\n"
                       "    <type>highest-mountain</type>\n"),
              std::string::npos)
        << gpx;
    EXPECT_NE(gpx.find("<trkpt lat=\"-17.000000\" lon=\"-180.000000\">\n"
                       "        <ele>10668.0</ele>\n"),
              std::string::npos);
    EXPECT_NE(ReadAll(In("points.csv")).find("POI,<Peak>,"), std::string::npos);
    EXPECT_NE(ReadAll(In("out.kml")).find("<kml"), std::string::npos);
}

TEST_F(LogCommand, RefusesBadArgumentsAndTellsAnOutputItCannotWrite) {
    const std::string flight = directory.WriteFile("f.csv", kLog);
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* error;
    } cases[] = {
        {{flight}, 2, "log: nothing to write; give --gpx, --userpoints or --kml\n"},
        {{"--gpx", "x.gpx"}, 2, "log: give one flight log (FLIGHT.csv)\n"},
        {{In("none.csv"), "--kml", "x.kml"}, 2, "cannot be read"},
        {{flight, "--gpx", "/proc/no/such.gpx"}, 1, "log: /proc/no/such.gpx: cannot be written\n"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run(c.arguments), c.status);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

}  // namespace

}  // namespace lumeridan
