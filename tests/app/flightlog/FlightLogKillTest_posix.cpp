#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/flightlog/FlightLog.h"
#include "tests/support/TempDirectory.h"
#include "tools/data/log/FlightLogExport.h"

namespace lumeridan {

namespace {

// A program killed in flight, with no chance to close anything, keeps every row written.
TEST(FlightLogKill, AKilledProcessKeepsItsRows) {
    TempDirectory directory;
    const std::filesystem::path file = directory.Path() / "flight.csv";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto* log = new FlightLog([file](auto) { return file; }, nullptr);
        for (int row = 0; row < 3; ++row) {
            Announcement line;
            line.text = "line " + std::to_string(row);
            log->Announce(line);
        }
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const FlightLogReading reading = ReadFlightLog(text.str());
    ASSERT_FALSE(reading.error) << *reading.error;
    ASSERT_EQ(reading.lines.size(), 3u);
    EXPECT_EQ(reading.lines[2].line, "line 2");
}

}  // namespace

}  // namespace lumeridan
