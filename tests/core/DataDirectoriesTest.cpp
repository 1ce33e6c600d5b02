// Where the core finds its three data files when no data directory is given: the first of its
// search directories that holds a file it can open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/CoreHarness.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

constexpr const char* kFiles[] = {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv",
                                  "Lumeridan_Others.csv"};

// Writes the three files into directory, with one city named cityName.
void Fill(const TempDirectory& directory, const std::string& cityName) {
    directory.WriteFile(kFiles[0], cityName + ",1000,50.2,10.0,r\n");
    directory.WriteFile(kFiles[1], "");
    directory.WriteFile(kFiles[2], "");
}

// The city that one sample loads, or "" when none was loaded.
std::string LoadedCity(CoreHarness& harness) {
    harness.core.GetActiveSettings().Apply(Dialog(100));
    harness.core.ProcessSample({50.0, 10.0, 20000.0, 0.0});
    return harness.core.cityList.empty() ? "" : std::string(harness.core.cityList[0].name);
}

class DataDirectoriesTest : public ::testing::Test {
  protected:
    TempDirectory first;
    TempDirectory second;
    CoreHarness harness;
};

TEST(DataDirectories, TheFirstDirectoryThatHoldsTheFileWins) {
    struct Case {
        const char* name;
        std::vector<const char*> holders;  // the directories, by city name, that hold the files
        const char* expected;
    };
    const Case cases[] = {
        {"in all three", {"First", "Second", "Third"}, "First"},
        {"in the last two", {"Second", "Third"}, "Second"},
        {"only in the last", {"Third"}, "Third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDirectory directories[3];
        const char* names[] = {"First", "Second", "Third"};
        std::vector<std::string> searched;
        for (int i = 0; i < 3; ++i) {
            for (const char* holder : c.holders) {
                if (std::string(holder) == names[i]) {
                    Fill(directories[i], names[i]);
                }
            }
            searched.push_back(directories[i].Path().string());
        }
        CoreHarness harness;
        harness.core.SetDataDirectories(searched);

        EXPECT_EQ(LoadedCity(harness), c.expected);
        EXPECT_TRUE(harness.prompt.asked.empty());
    }
}

TEST_F(DataDirectoriesTest, ADirectoryNamedLikeTheFileIsPassedOver) {
    std::filesystem::create_directory(first.Path() / kFiles[0]);
    Fill(second, "Second");
    harness.core.SetDataDirectories({first.Path().string(), second.Path().string()});

    EXPECT_EQ(LoadedCity(harness), "Second");
}

TEST_F(DataDirectoriesTest, AFileFoundNowhereIsAskedForByItsPlainName) {
    harness.core.SetDataDirectories({first.Path().string(), second.Path().string()});

    EXPECT_EQ(LoadedCity(harness), "");
    EXPECT_EQ(harness.prompt.asked, std::vector<std::string>(std::begin(kFiles), std::end(kFiles)));
}

TEST_F(DataDirectoriesTest, AGivenDataDirectoryIsTheOnlyPlaceLookedIn) {
    Fill(second, "Second");
    harness.core.SetDataDirectories({second.Path().string()});
    harness.core.SetDataDirectory(first.Path().string());

    EXPECT_EQ(LoadedCity(harness), "");
    ASSERT_EQ(harness.prompt.asked.size(), 3u);
    EXPECT_EQ(harness.prompt.asked[0], (first.Path() / kFiles[0]).string());
}

// Which file each kind is read from is told when it may surprise: found past the first place,
// holding no landmark, or found nowhere; each only once.
TEST_F(DataDirectoriesTest, TellsWhichFileIsReadWhenItMaySurprise) {
    // Paths as the platform joins them (a backslash on Windows).
    const auto in = [](const char* directory, const char* file) {
        return (std::filesystem::path(directory) / file).string();
    };
    const std::vector<std::string> expected = {
        "Lumeridan_Cities.csv: reading " + in("S", "Lumeridan_Cities.csv"),
        "Lumeridan_Mountains.csv: reading " + in("F", "Lumeridan_Mountains.csv") +
            " (it holds no landmark)",
        "Lumeridan_Others.csv found in none of: F, S"};
    const std::string notAnyLandmark = "# a comment\n\r\n\n";
    second.WriteFile(kFiles[0], "\xEF\xBB\xBFSecond,1000,50.2,10.0,r\n");
    first.WriteFile(kFiles[1], "\xEF\xBB\xBF" + notAnyLandmark);
    second.WriteFile(kFiles[1], "Peak,1000,50.2,10.0,r\n");
    {
        CoreHarness core;
        std::vector<std::string> told;
        const std::string f = first.Path().string();
        const std::string s = second.Path().string();
        core.core.SetDataNotice(
            [&](const std::string& text) {
                std::string shown = text;
                for (const auto& [path, letter] : {std::pair{f, "F"}, std::pair{s, "S"}}) {
                    for (std::size_t at; (at = shown.find(path)) != std::string::npos;) {
                        shown.replace(at, path.size(), letter);
                    }
                }
                told.push_back(shown);
            },
            false);
        core.core.SetDataDirectories({f, s});
        EXPECT_EQ(LoadedCity(core), "Second");
        core.core.ProcessSample({-50.0, 10.0, 20000.0, 0.0});  // a reload, the same files
        EXPECT_EQ(told, expected);
    }
}

TEST_F(DataDirectoriesTest, AnOrdinaryChoiceIsToldOnlyWhenAskedFor) {
    Fill(first, "First");
    first.WriteFile(kFiles[1], "Peak,1000,50.2,10.0,r\n");
    first.WriteFile(kFiles[2], "Lake,1,50.2,10.0,r\n");
    for (const bool everyLoad : {false, true}) {
        CoreHarness core;
        std::vector<std::string> told;
        core.core.SetDataNotice([&](const std::string& text) { told.push_back(text); }, everyLoad);
        core.core.SetDataDirectories({first.Path().string()});
        EXPECT_EQ(LoadedCity(core), "First");
        EXPECT_EQ(told.size(), everyLoad ? 3u : 0u);
    }
}

}  // namespace

}  // namespace lumeridan
