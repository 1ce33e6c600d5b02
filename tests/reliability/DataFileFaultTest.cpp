// Data files that go wrong under a running link: deleted, truncated, replaced by a directory,
// unreadable, rewritten during a reload, huge, binary or not UTF-8. The aircraft flies back and
// forth between two places far apart, so that every sample reloads the three files. Whatever the
// file, nothing crashes or hangs, each list is the previous load or a whole new one, and every
// line shown fits its 124 characters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "tests/reliability/DialogRig.h"

namespace lumeridan {

namespace {

const FlightSample kSouth{10.0, 10.0, 20000.0, 0.0};
const FlightSample kNorth{40.0, 10.0, 20000.0, 0.0};
constexpr const char* kCities = "Lumeridan_Cities.csv";
constexpr std::size_t kPerPlace = 50;

std::vector<FlightSample> ShuttleTrack(std::size_t count) {
    std::vector<FlightSample> track;
    for (std::size_t n = 0; n < count; ++n) {
        track.push_back(n % 2 == 0 ? kSouth : kNorth);
    }
    return track;
}

// One version of a data file: kPerPlace landmarks near each end of the shuttle.
std::string Version(const std::string& name, std::size_t perPlace = kPerPlace) {
    return LandmarkLines(name, perPlace, kSouth.latitude, kSouth.longitude) +
           LandmarkLines(name, perPlace, kNorth.latitude, kNorth.longitude);
}

class DataFileFault : public testing::Test {
  protected:
    DialogRig rig{ShuttleTrack(5000)};

    void SetUp() override {
        rig.WriteDataFile(kCities, Version("old"));
        rig.WriteDataFile("Lumeridan_Mountains.csv", Version("peak"));
        rig.WriteDataFile("Lumeridan_Others.csv", Version("other"));
        rig.ChooseSimConnect();
        ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected));
        ASSERT_TRUE(rig.TickForSample());
        ASSERT_EQ(rig.Snapshot().cities, (NameGroups{{"old", kPerPlace}}));
    }

    // A few more samples, each a reload; the link must still be there afterwards.
    void FlyOn(int samples = 4) {
        for (int n = 0; n < samples; ++n) {
            ASSERT_TRUE(rig.TickForSample());
        }
        EXPECT_EQ(rig.StatusLine(), DialogRig::kFsxConnected);
        for (const ShownText& shown : rig.ShownTexts()) {
            EXPECT_LE(shown.text.size(), 124u);
        }
    }
    // The file comes back whole; the next reload reads it.
    void ExpectRecoveryWith(const std::string& version) {
        rig.WriteDataFile(kCities, Version(version));
        FlyOn(2);
        EXPECT_EQ(rig.Snapshot().cities, (NameGroups{{version, kPerPlace}}));
    }
};

}  // namespace

TEST_F(DataFileFault, AFileThatCannotBeOpenedAsksAndACancelKeepsThePreviousList) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
        {"a directory",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.view.askedFiles.clear();
        c.spoil(rig.DataFile(kCities));
        FlyOn();
        EXPECT_FALSE(rig.view.askedFiles.empty());
        EXPECT_EQ(rig.Snapshot().cities, (NameGroups{{"old", kPerPlace}}));
        std::filesystem::remove_all(rig.DataFile(kCities));
        ExpectRecoveryWith("old");
    }
}

TEST_F(DataFileFault, AnUnreadableFileAsksLikeAMissingOne) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not stop the superuser";
    }
    chmod(rig.DataFile(kCities).c_str(), 0);
    FlyOn();
    EXPECT_FALSE(rig.view.askedFiles.empty());
    EXPECT_EQ(rig.Snapshot().cities, (NameGroups{{"old", kPerPlace}}));
    chmod(rig.DataFile(kCities).c_str(), 0644);
    ExpectRecoveryWith("new");
}

TEST_F(DataFileFault, ATruncatedFileGivesWhatItStillHolds) {
    const std::string path = rig.DataFile(kCities);
    // Mid-line, among the landmarks of the south: the north has none left.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4 + 7);
    FlyOn();
    const std::vector<NameGroups> history = rig.CityHistory();
    for (std::size_t n = history.size() - 4; n < history.size(); ++n) {
        const NameGroups& cities = history[n];
        if (!cities.empty()) {
            ASSERT_EQ(cities.size(), 1u);
            EXPECT_EQ(cities.begin()->first, "old");
            EXPECT_LT(cities.begin()->second, kPerPlace / 2 + 1);
        }
    }
    std::filesystem::resize_file(path, 0);
    FlyOn();
    EXPECT_TRUE(rig.Snapshot().cities.empty());
    ExpectRecoveryWith("new");
}

TEST_F(DataFileFault, BinaryGarbageAndInvalidUtf8AreReadAsBytesAndNothingBreaks) {
    std::mt19937 noise(7);
    std::string garbage(1 << 20, '\0');
    for (char& byte : garbage) {
        byte = static_cast<char>(noise());
    }
    rig.WriteDataFile(kCities, garbage);
    FlyOn();
    EXPECT_EQ(rig.Snapshot().cities.count("old"), 0u);

    rig.WriteDataFile(kCities, Version("\xff\xfe\xc0\xaf"));
    FlyOn(6);  // one turn of all six kinds, the two of cities among them
    EXPECT_EQ(rig.Snapshot().cities, (NameGroups{{"\xff\xfe\xc0\xaf", kPerPlace}}));
    bool shownAsIs = false;
    for (const ShownText& shown : rig.ShownTexts()) {
        shownAsIs = shownAsIs || shown.text.find("\xff\xfe\xc0\xaf") != std::string::npos;
    }
    EXPECT_TRUE(shownAsIs);
    ExpectRecoveryWith("new");
}

TEST_F(DataFileFault, FiftyThousandOverLongLinesAreCutAndSkippedInOnePass) {
    constexpr std::size_t kLines = 50000;
    const std::string tail(1100, 'x');
    {
        std::ofstream file(rig.DataFile(kCities), std::ios::binary | std::ios::trunc);
        for (std::size_t n = 0; n < kLines; ++n) {
            // One line in a thousand lies near the aircraft; every one is longer than a line.
            const bool near = n % 1000 == 0;
            file << "long-" << n << ",1," << (near ? (n % 2000 == 0 ? 10.5 : 40.5) : 80.0) << ",10,"
                 << tail << "\n";
        }
    }
    FlyOn(2);
    const NameGroups cities = rig.Snapshot().cities;
    EXPECT_EQ(cities, (NameGroups{{"long", kLines / 2000}}));  // the half near the aircraft
    ExpectRecoveryWith("new");
}

// Another program replaces the file while reloads read it. Replaced the way editors save (a new
// file renamed over the old), every load is one version whole.
TEST_F(DataFileFault, AFileReplacedDuringReloadsIsReadAsOneVersionOrTheOther) {
    constexpr std::size_t kBig = 4000;  // several read blocks
    // Thousands of cities in range would take the selection's pauses; other kinds are shown.
    rig.view.SetChecked(IDC_CITY_LARGEST, false);
    rig.view.SetChecked(IDC_CITY_NEAREST, false);
    ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected));
    const std::string versions[2] = {Version("old", kBig), Version("new", kBig)};
    rig.WriteDataFile(kCities, versions[0]);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const std::string path = rig.DataFile(kCities);
        for (int n = 0; !done; ++n) {
            const std::string scratch = path + ".tmp";
            std::ofstream(scratch, std::ios::binary | std::ios::trunc) << versions[n % 2];
            std::filesystem::rename(scratch, path);
        }
    });
    FlyOn(12);
    done = true;
    writer.join();
    const std::vector<NameGroups> whole = {
        {{"old", kPerPlace}}, {{"old", kBig}}, {{"new", kBig}}};  // the first from before
    for (const NameGroups& cities : rig.CityHistory()) {
        EXPECT_NE(std::find(whole.begin(), whole.end(), cities), whole.end());
    }
}

}  // namespace lumeridan
