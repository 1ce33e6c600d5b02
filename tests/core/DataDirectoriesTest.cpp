// Where the core finds its three data files when no data directory is given: the first of its
// search directories that holds a file it can open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/CoreHarness.h"
#include "tests/support/TempDirectory.h"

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

}  // namespace
