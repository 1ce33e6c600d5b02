#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"
#include "tools/data/DataCommands.h"

namespace lumeridan {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A run killed at any moment leaves the old file or the whole new one, never a part: killed
// ever later until a run ends by itself.
TEST(DataKillTest, KilledImportLeavesTheOldFileOrTheWholeNewOne) {
    TempDirectory directory;
    std::string dump;
    constexpr int kCities = 30000;
    for (int city = 0; city < kCities; ++city) {
        dump += std::to_string(city) + "\tTown " + std::to_string(city) + "\tx\t\t" +
                std::to_string(city % 80) + ".5\t8.25\tP\tPPL\tCH\t\tZH\t\t\t\t" +
                std::to_string(1000 + city) + "\t\t400\tEurope/Zurich\t2024-01-01\n";
    }
    const std::string dumpPath = directory.WriteFile("dump.txt", dump);
    const std::string out = (directory.Path() / "out").string();
    const std::string target = out + "/Lumeridan_Cities.csv";
    const std::string old = "Old Town,1,47,8,x\n";
    bool finished = false;
    for (int delayMs = 0; !finished && delayMs < 60000; delayMs = delayMs * 2 + 5) {
        std::filesystem::create_directories(out);
        std::ofstream(target, std::ios::trunc) << old;
        ChildProcess import({LUMERIDAN_DATA_PROGRAM, "import", dumpPath, "--out", out, "--force"},
                            {}, directory.Path(), "import");
        ASSERT_TRUE(import.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const std::optional<int> status = import.EndWith(SIGKILL);
        finished = status.has_value();
        if (finished) {
            EXPECT_EQ(*status, 0);
        }
        const std::string content = ReadAll(target);
        if (content != old) {
            // The new file, whole: its header counts all the towns and its last line is there.
            EXPECT_NE(content.find(std::to_string(kCities) + " cities"), std::string::npos);
            EXPECT_NE(content.find("Town 0,1000,0.5,8.25,ZH, CH\n"), std::string::npos);
            EXPECT_EQ(std::count(content.begin(), content.end(), '\n'),
                      kCities + std::count(content.begin(), content.end(), '#'));
        }
    }
    EXPECT_TRUE(finished);
}

// A FIFO is refused by every command, without waiting for a writer.
TEST(DataPosixTest, FifoIsRefusedWithoutWaiting) {
    TempDirectory directory;
    const std::string fifo = (directory.Path() / "Lumeridan_Cities.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCheckCommand({fifo}, out, err), 1);
    EXPECT_NE(out.str().find("not a regular file"), std::string::npos);
    const int status = RunDataTool({"import", fifo, "--out", (directory.Path() / "o").string()},
                                   out, err, DataToolEnvironment{});
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos);
    err.str("");
    const std::string gpx = (directory.Path() / "out.gpx").string();
    EXPECT_EQ(RunLogCommand({fifo, "--gpx", gpx}, out, err), 2);
    EXPECT_NE(err.str().find(fifo + ": not a regular file"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(gpx));
}

// A device among a flight log's outputs: refused, and every old file stays as it was.
TEST(DataPosixTest, LogWithADeviceAmongItsOutputsKeepsEveryOldFile) {
    TempDirectory directory;
    const std::string flight = directory.WriteFile(
        "flight.csv",
        "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
        "landmark_longitude,line\r\n"
        "2026-12-17T14:03:05Z,51.47,-0.46,12000,140.7,largest-city,Ashford,Kent,74204,51.1465,"
        "0.875,Largest City\r\n");
    const std::string gpx = directory.WriteFile("old.gpx", "old gpx");
    const std::string points = directory.WriteFile("old.csv", "old points");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunLogCommand(
                  {flight, "--gpx", gpx, "--userpoints", points, "--kml", "/dev/full", "--force"},
                  out, err),
              1);
    EXPECT_NE(err.str().find("/dev/full: exists and is not a regular file"), std::string::npos)
        << err.str();
    EXPECT_EQ(ReadAll(gpx), "old gpx");
    EXPECT_EQ(ReadAll(points), "old points");
}

}  // namespace

}  // namespace lumeridan
