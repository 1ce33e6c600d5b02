#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"
#include "tests/tools/data/DataToolRun.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader =
    "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
    "landmark_longitude,line\r\n";

// A city, the same city again, a mountain and an airport, as the flight log writes them.
const std::string kRows =
    "2026-12-17T14:03:05Z,51.470600,-0.461941,12000,140.7,largest-city,Ashford,\"Kent, UK\","
    "74204,51.146500,0.875000,\"Largest City : [1 o'clock, 20 NM] Ashford (Kent, UK)\"\r\n"
    "2026-12-17T14:04:05Z,51.400000,-0.300000,12000,140.7,nearest-city,Ashford,\"Kent, UK\","
    "74204,51.146500,0.875000,\"Nearest City : [1 o'clock, 18 NM] Ashford (Kent, UK)\"\r\n"
    "2026-12-17T14:05:05Z,-17.000000,180.000000,35000,90.0,highest-mountain,Piton des Neiges,"
    "R\xc3\xa9union,3070,-21.098900,55.478600,\"Highest Mountain : [2 o'clock, 40 NM] Piton\"\r\n"
    "2026-12-17T14:06:05Z,51.000000,-0.200000,9000,90.0,greatest-other,Heathrow (EGLL),"
    "\"London, GB\",83,51.470600,-0.461941,\"Greatest Other : [9 o'clock, 30 NM] Heathrow\"\r\n";
const std::string kLog = kHeader + kRows;

// Each refusal and each damaged flight log: what is said, the exit status, and every file that
// was there before is as it was unless the run was meant to replace it.
TEST(LogCommandTest, RefusesWhatWouldLoseAFileAndExportsEveryWholeRow) {
    const std::string cut = kLog.substr(0, kLog.size() - 20);
    const struct {
        const char* name;
        std::string flight;                  // the flight log's content
        std::vector<std::string> arguments;  // after "log"; {F} is the flight log
        int status;
        std::string said;
        bool gpxReplaced;
    } cases[] = {
        {"the flight log as an output",
         kLog,
         {"{F}", "--userpoints", "{F}", "--force"},
         1,
         "flight.csv: is the flight log itself; give another file name\nNothing was written.\n",
         false},
        {"the flight log by another name",
         kLog,
         {"{F}", "--kml", "{D}/./flight.csv", "--force"},
         1,
         "./flight.csv: is the flight log itself",
         false},
        {"one file named twice",
         kLog,
         {"{F}", "--gpx", "{D}/new.out", "--kml", "{D}/new.out"},
         1,
         "new.out: named by both --gpx and --kml",
         false},
        {"an existing output",
         kLog,
         {"{F}", "--gpx", "{D}/old.gpx"},
         1,
         "old.gpx: exists; give --force to replace it\nNothing was written.\n",
         false},
        {"an output that cannot be written",
         kLog,
         {"{F}", "--gpx", "{D}/old.gpx", "--kml", "{D}/none/x.kml", "--force"},
         1,
         "none/x.kml: cannot be written: No such file or directory\nNothing was written.\n",
         false},
        {"a directory as the flight log",
         kLog,
         {"{D}", "--gpx", "{D}/new.gpx"},
         2,
         ": is a directory\nNothing was written.\n",
         false},
        {"no flight log",
         "utc,lat\r\n",
         {"{F}", "--gpx", "{D}/new.gpx"},
         2,
         "flight.csv:1: not a flight log's header\nNothing was written.\n",
         false},
        {"the last row cut",
         cut,
         {"{F}", "--gpx", "{D}/old.gpx", "--force"},
         3,
         "flight.csv:5: a quoted field opened here is never closed (the log was cut short?); "
         "row left out\n3 rows exported, 1 row left out\n",
         true},
        {"a blank line",
         kHeader + std::string("\r\n") + kRows,
         {"{F}", "--gpx", "{D}/old.gpx", "--force"},
         0,
         "",
         true},
        {"a byte order mark",
         "\xEF\xBB\xBF" + kLog,
         {"{F}", "--gpx", "{D}/old.gpx", "--force"},
         0,
         "",
         true},
        {"a bad number",
         kLog + "t,0,0,0,0,k,n,r,1,north,0,l\r\n",
         {"{F}", "--gpx", "{D}/old.gpx", "--force"},
         3,
         "flight.csv:6: column landmark_latitude: \"north\" is not a number; row left out\n",
         true},
    };
    for (const auto& c : cases) {
        TempDirectory directory;
        const std::string flight = directory.WriteFile("flight.csv", c.flight);
        const std::string oldGpx = directory.WriteFile("old.gpx", "old gpx");
        std::vector<std::string> arguments{"log"};
        for (std::string argument : c.arguments) {
            if (argument == "{F}") {
                argument = flight;
            } else if (argument.rfind("{D}", 0) == 0) {
                argument = directory.Path().string() + argument.substr(3);
            }
            arguments.push_back(argument);
        }
        const RunResult run = RunTool(arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(ReadAll(flight), c.flight) << c.name;
        if (c.gpxReplaced) {
            const std::string gpx = ReadAll(oldGpx);
            EXPECT_NE(gpx.find("<name>Ashford</name>"), std::string::npos) << c.name;
            EXPECT_NE(gpx.find("<name>Piton des Neiges</name>"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(ReadAll(oldGpx), "old gpx") << c.name;
        }
        // Nothing is left behind: no temporary file, no output of a refused run.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory.Path())) {
            ++entries;
        }
        EXPECT_EQ(entries, 2u) << c.name;
    }
}

TEST(LogCommandTest, ArgumentsAreRefusedInOneLine) {
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"log", "f.csv"},
         "lumeridan-data log: nothing to write; give --gpx, --userpoints or --kml (see "
         "lumeridan-data log --help)\n"},
        {{"log", "--gpx", "x.gpx"},
         "lumeridan-data log: give one flight log (FLIGHT.csv) (see lumeridan-data log --help)\n"},
        {{"log", "f.csv", "--gpx"},
         "lumeridan-data log: --gpx: missing value (see lumeridan-data log --help)\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunTool(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.said);
    }
    EXPECT_NE(RunTool({"log", "--help"}).out.find("--force"), std::string::npos);
}

// The data lines of a landmark file, without its header.
std::string DataLines(const std::string& path) {
    std::istringstream text(ReadAll(path));
    std::string lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.front() != '#') {
            lines += line + "\n";
        }
    }
    return lines;
}

// A flight log exported as userpoints and as GPX, each imported again, gives the landmarks the
// flight announced: the same names, kinds, values, places and regions.
TEST(LogCommandTest, ExportsImportBackAsTheSameLandmarks) {
    TempDirectory directory;
    const std::string flight = directory.WriteFile("flight.csv", kLog);
    const std::string points = (directory.Path() / "points.csv").string();
    const std::string gpx = (directory.Path() / "flight.gpx").string();
    ASSERT_EQ(RunTool({"log", flight, "--userpoints", points, "--gpx", gpx}).status, 0);
    const std::map<std::string, std::string> expected{
        {"Lumeridan_Cities.csv", "Ashford,74204,51.1465,0.875,Kent, UK\n"},
        {"Lumeridan_Mountains.csv", "Piton des Neiges,3070,-21.0989,55.4786,R\xc3\xa9union\n"},
        {"Lumeridan_Others.csv", "Heathrow (EGLL),83,51.4706,-0.461941,London, GB\n"},
    };
    for (const std::string& exported : {points, gpx}) {
        const std::string out = (directory.Path() / fs::path(exported).stem()).string();
        const RunResult run = RunTool({"import", exported, "--out", out});
        ASSERT_EQ(run.status, 0) << exported << ": " << run.err;
        for (const auto& [file, lines] : expected) {
            EXPECT_EQ(DataLines(out + "/" + file), lines) << exported << ": " << file;
        }
    }
}

}  // namespace

}  // namespace lumeridan
