#include "app/flightlog/FlightLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TrackFile.h"
#include "tests/core/CoreHarness.h"
#include "tests/support/TempDirectory.h"
#include "tools/data/log/FlightLogExport.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

// 2026-12-17T14:00:00Z
constexpr std::chrono::system_clock::time_point kStart{std::chrono::seconds(1797516000)};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FlightLogTest : public ::testing::Test {
  protected:
    FlightLog::UtcClock Clock() {
        return [this] { return now; };
    }
    FlightLog::Tell Notes() {
        return [this](const std::string& note) { notes.push_back(note); };
    }
    std::vector<std::filesystem::path> Flights() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(directory.Path() / "flights")) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDirectory directory;
    std::chrono::system_clock::time_point now = kStart;
    std::vector<std::string> notes;
};

// The announcements of a recorded flight, as the core made them, and the rows the log kept.
TEST_F(FlightLogTest, RowsAreTheAnnouncementsOfAReplayedFlight) {
    CoreHarness harness;
    harness.core.SetDataDirectory(LUMERIDAN_DATA_DIR);
    DialogSettings values = Dialog(100);
    values.suppressBelowFt = 0;
    harness.core.GetActiveSettings().Apply(values);
    const TrackParseResult track = ReadTrackFile(LUMERIDAN_DATA_DIR "/tracks/EGLL_LFPG.csv");
    ASSERT_FALSE(track.error);
    {
        FlightLog log(directory.Path() / "flights", Notes(), Clock());
        log.OnLinkState(LinkState::Connected);
        for (const FlightSample& sample : track.samples) {
            now += 20s;
            if (const auto line = harness.Process(sample)) {
                log.Announce(*line);
            }
        }
    }
    ASSERT_GE(harness.shown.size(), 20u);
    const std::vector<std::filesystem::path> flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].filename(), "flight-20261217T140000Z.csv");
    const std::string text = ReadAll(flights[0]);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), FlightLogHeader());
    const FlightLogReading reading = ReadFlightLog(text);
    ASSERT_FALSE(reading.error) << *reading.error;
    ASSERT_EQ(reading.lines.size(), harness.shown.size());
    for (std::size_t i = 0; i < harness.shown.size(); ++i) {
        const Announcement& said = harness.shown[i];
        const LoggedLine& row = reading.lines[i];
        SCOPED_TRACE(said.text);
        EXPECT_EQ(row.line, said.text);
        EXPECT_EQ(row.kind, PoiKindName(said.kind));
        EXPECT_EQ(row.name, said.landmark.name.view());
        EXPECT_EQ(row.region, said.landmark.region.view());
        EXPECT_EQ(row.value, said.landmark.value);
        EXPECT_NEAR(row.landmarkLatitude, said.landmark.latitude, 1e-6);
        EXPECT_NEAR(row.landmarkLongitude, said.landmark.longitude, 1e-6);
        EXPECT_NEAR(row.latitude, said.sample.latitude, 1e-6);
        EXPECT_NEAR(row.longitude, said.sample.longitude, 1e-6);
        EXPECT_NEAR(row.altitudeFt, said.sample.altitudeFt, 0.5);
        EXPECT_NEAR(row.heading, said.sample.trueHeading, 0.05);
    }
    EXPECT_EQ(reading.lines[0].utc.substr(0, 11), "2026-12-17T");
    EXPECT_TRUE(notes.empty());
}

Announcement Line(const std::string& text) {
    Announcement line;
    line.kind = PoiKind::NearestOther;
    line.text = text;
    line.landmark = Landmark(1.5, -2.25, 7, "Field", "Quote \"Q\", Land");
    line.sample = FlightSample{1.0, -2.0, 9000.4, 359.96};
    return line;
}

TEST_F(FlightLogTest, EachConnectionIsAFlightAndItsRowsAreQuotedAsCsvWants) {
    FlightLog log(directory.Path() / "flights", Notes(), Clock());
    log.OnLinkState(LinkState::Connected);
    now += 5s;
    log.Announce(Line("one, \"first\""));
    log.OnLinkState(LinkState::Lost);
    log.OnLinkState(LinkState::Connected);  // a connection without a line leaves no file
    log.OnLinkState(LinkState::Lost);
    now += 1h;
    log.Announce(Line("two"));  // a line whose connection was not seen starts a flight too
    log.OnLinkState(LinkState::Waiting);
    log.Announce(Line("three"));
    log.EndFlight();
    const std::vector<std::filesystem::path> flights = Flights();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(ReadAll(flights[0]),
              FlightLogHeader() +
                  "\r\n2026-12-17T14:00:05Z,1.000000,-2.000000,9000,360.0,nearest-other,Field,"
                  "\"Quote \"\"Q\"\", Land\",7,1.500000,-2.250000,\"one, \"\"first\"\"\"\r\n");
    EXPECT_EQ(flights[1].filename(), "flight-20261217T150005Z.csv");
    EXPECT_EQ(ReadFlightLog(ReadAll(flights[1])).lines.size(), 2u);
}

// Disk full, a directory that cannot be made, a file where the directory should be, no data
// directory at all: told once a flight, and the lines still reach the other outputs.
TEST_F(FlightLogTest, AFlightItCannotWriteIsToldOnceAndGoesOn) {
    const std::string file = directory.WriteFile("plain-file", "x");
    const struct {
        const char* what;
        FlightLog::FileNamer namer;
        const char* note;
    } cases[] = {
        {"disk full", [](auto) { return std::filesystem::path("/dev/full"); },
         "Flight log unavailable: /dev/full: No space left on device"},
        {"read-only directory",
         [](auto) { return std::filesystem::path("/proc/lumeridan-flights/f.csv"); },
         "Flight log unavailable: /proc/lumeridan-flights"},
        {"file in place of the directory",
         [file](auto) { return std::filesystem::path(file) / "f.csv"; },
         "Flight log unavailable: "},
        {"no data directory", [](auto) { return std::filesystem::path(); },
         "Flight log unavailable: no data directory for it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        FlightLog log(c.namer, Notes(), Clock());
        for (int flight = 0; flight < 2; ++flight) {
            log.OnLinkState(LinkState::Connected);
            log.Announce(Line("a"));
            log.Announce(Line("b"));
            log.OnLinkState(LinkState::Lost);
        }
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0].rfind(c.note, 0), 0u) << notes[0];
    }
}

}  // namespace

}  // namespace lumeridan
