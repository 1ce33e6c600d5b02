// Our entry in the exe.xml of every simulator found, on a made-up user's folders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/install/LaunchList.h"
#include "app/install/StartWithSimulators.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "C:\\Lumeridan\\Lumeridan.exe";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool Mentions(const StartWithSimulatorsReport& report, const std::string& text) {
    for (const std::string& line : report.lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class StartWithSimulatorsTest : public ::testing::Test {
  protected:
    StartWithSimulatorsTest()
        : files_(SimulatorLaunchFiles(home_.Path() / "Roaming", home_.Path() / "Local")) {}

    // Installs the named simulator: its folder exists from now on.
    fs::path Install(const std::string& simulator) {
        for (const SimulatorLaunchFile& file : files_) {
            if (file.simulator == simulator) {
                fs::create_directories(file.folder);
                return file.File();
            }
        }
        ADD_FAILURE() << "no simulator " << simulator;
        return {};
    }

    StartWithSimulatorsReport Do(StartWithSimulatorsAction action) {
        return StartWithSimulators(action, FoundSimulators(files_), kProgram);
    }

    TempDirectory home_;
    std::vector<SimulatorLaunchFile> files_;
};

TEST_F(StartWithSimulatorsTest, EachSimulatorKeepsItsListWhereItIsKnownToLookForIt) {
    const fs::path roaming = home_.Path() / "Roaming";
    const fs::path local = home_.Path() / "Local" / "Packages";
    const std::vector<std::pair<std::string, fs::path>> expected{
        {"Microsoft Flight Simulator 2024 (Microsoft Store)",
         local / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache"},
        {"Microsoft Flight Simulator 2024 (Steam)", roaming / "Microsoft Flight Simulator 2024"},
        {"Microsoft Flight Simulator 2020 (Microsoft Store)",
         local / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache"},
        {"Microsoft Flight Simulator 2020 (Steam)", roaming / "Microsoft Flight Simulator"},
        {"FSX", roaming / "Microsoft" / "FSX"},
        {"FSX: Steam Edition", roaming / "Microsoft" / "FSX-SE"},
        {"Prepar3D v2", roaming / "Lockheed Martin" / "Prepar3D v2"},
        {"Prepar3D v3", roaming / "Lockheed Martin" / "Prepar3D v3"},
        {"Prepar3D v4", roaming / "Lockheed Martin" / "Prepar3D v4"},
        {"Prepar3D v5", roaming / "Lockheed Martin" / "Prepar3D v5"},
        {"Prepar3D v6", roaming / "Lockheed Martin" / "Prepar3D v6"},
    };
    ASSERT_EQ(files_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(files_[i].simulator, expected[i].first);
        EXPECT_EQ(files_[i].File(), expected[i].second / "exe.xml");
    }
    EXPECT_TRUE(FoundSimulators(files_).empty());
    EXPECT_FALSE(StartsWithEverySimulator({}, kProgram));
}

TEST_F(StartWithSimulatorsTest, AddCreatesOrEditsEveryFoundListAndKeepsTheFirstBackupOnce) {
    const fs::path steam = Install("Microsoft Flight Simulator 2020 (Steam)");
    const fs::path fsx = Install("FSX");
    const std::string original =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<SimBase.Document>\r\n"
        "  <Launch.Addon><Name>Other</Name><Path>o.exe</Path></Launch.Addon>\r\n"
        "</SimBase.Document>\r\n";
    Write(fsx, original);

    EXPECT_FALSE(StartsWithEverySimulator(FoundSimulators(files_), kProgram));
    const StartWithSimulatorsReport added = Do(StartWithSimulatorsAction::Add);
    EXPECT_TRUE(added.done);
    EXPECT_TRUE(StartsWithEverySimulator(FoundSimulators(files_), kProgram));
    EXPECT_FALSE(StartsWithEverySimulator(FoundSimulators(files_), "D:\\Other\\Lumeridan.exe"));
    ASSERT_EQ(added.lines.size(), 2u);
    EXPECT_EQ(added.lines[0],
              "Microsoft Flight Simulator 2020 (Steam): Lumeridan added to " + steam.string());
    EXPECT_EQ(added.lines[1], "FSX: Lumeridan added to " + fsx.string());
    EXPECT_EQ(Read(steam), NewLaunchList(kProgram));
    EXPECT_FALSE(fs::exists(steam.string() + ".bak"));
    EXPECT_EQ(Read(fsx.string() + ".bak"), original);
    EXPECT_FALSE(fs::exists(fsx.string() + ".new"));

    EXPECT_TRUE(
        Mentions(Do(StartWithSimulatorsAction::Status), "FSX: starts " + std::string(kProgram)));
    EXPECT_TRUE(Mentions(Do(StartWithSimulatorsAction::Add), "FSX: Lumeridan already in"));

    const StartWithSimulatorsReport removed = Do(StartWithSimulatorsAction::Remove);
    EXPECT_TRUE(removed.done);
    EXPECT_EQ(removed.lines[1], "FSX: Lumeridan removed from " + fsx.string());
    EXPECT_EQ(Read(fsx), original);
    EXPECT_TRUE(FindLaunchEntries(Read(steam)).programs.empty());
    EXPECT_FALSE(StartsWithEverySimulator(FoundSimulators(files_), kProgram));
    EXPECT_TRUE(Mentions(Do(StartWithSimulatorsAction::Status), "FSX: does not start Lumeridan"));

    // The backup is the file as the pilot had it before our first change, not a later one.
    Write(fsx, original + "<!-- edited by hand -->\r\n");
    Do(StartWithSimulatorsAction::Add);
    EXPECT_EQ(Read(fsx.string() + ".bak"), original);
}

TEST_F(StartWithSimulatorsTest, AListThatCannotBeEditedIsLeftAsItIsWithTheReason) {
    const fs::path broken = Install("Prepar3D v5");
    const fs::path locked = Install("Microsoft Flight Simulator 2024 (Steam)");
    const std::string brokenText = "<SimBase.Document><Launch.Addon></SimBase.Document>";
    Write(broken, brokenText);
    const std::string lockedText = "<SimBase.Document>\n</SimBase.Document>\n";
    Write(locked, lockedText);
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    for (StartWithSimulatorsAction action :
         {StartWithSimulatorsAction::Add, StartWithSimulatorsAction::Status}) {
        const StartWithSimulatorsReport report = Do(action);
        EXPECT_FALSE(report.done);
        EXPECT_TRUE(Mentions(report, "Prepar3D v5: " + broken.string() +
                                         " left untouched: line 1: </SimBase.Document> closes "
                                         "<Launch.Addon>"));
    }
    const StartWithSimulatorsReport added = Do(StartWithSimulatorsAction::Add);
    EXPECT_TRUE(Mentions(added, locked.string() + " left untouched: it is read-only"));
    EXPECT_EQ(Read(broken), brokenText);
    EXPECT_EQ(Read(locked), lockedText);
    EXPECT_FALSE(fs::exists(broken.string() + ".bak"));
    EXPECT_FALSE(fs::exists(locked.string() + ".bak"));
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(StartWithSimulatorsTest, WithoutSimulatorsNothingIsWrittenAndThatIsSaid) {
    const StartWithSimulatorsReport report = Do(StartWithSimulatorsAction::Add);
    EXPECT_TRUE(report.done);
    EXPECT_EQ(report.lines, std::vector<std::string>{"No flight simulator found"});
    EXPECT_TRUE(fs::is_empty(home_.Path()));
}

TEST(StartWithSimulatorsAction, IsNamedByItsWord) {
    EXPECT_EQ(StartWithSimulatorsActionNamed("add"), StartWithSimulatorsAction::Add);
    EXPECT_EQ(StartWithSimulatorsActionNamed("remove"), StartWithSimulatorsAction::Remove);
    EXPECT_EQ(StartWithSimulatorsActionNamed("status"), StartWithSimulatorsAction::Status);
    EXPECT_EQ(StartWithSimulatorsActionNamed("Add"), std::nullopt);
    EXPECT_EQ(StartWithSimulatorsActionNamed(""), std::nullopt);
}

}  // namespace

}  // namespace lumeridan
