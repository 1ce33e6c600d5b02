// What a data file path may lead to on a POSIX system besides a regular file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/LandmarkLoader.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

// Loads path around 0, 0 into a list holding one record; true if the prompt was asked about it
// and the list was left alone.
bool RefusedLikeAMissingFile(const std::string& path) {
    ScriptedPrompt prompt;
    AnnouncerSettings settings;
    settings.cosLatitude = 1.0;
    PoiList list = {Landmark(0, 0, 5, "Old")};
    const LoadOutcome outcome =
        LoadLandmarkFile(path.c_str(), list, settings, FlightSample{}, prompt);
    return outcome == LoadOutcome::Cancelled && prompt.asked == std::vector<std::string>{path} &&
           list.size() == 1 && list[0].name == "Old";
}

TEST(DataFileSource, AFifoWithoutAWriterIsRefusedAtOnceInsteadOfBlocking) {
    TempDirectory directory;
    const std::string fifo = (directory.Path() / "Lumeridan_Cities.csv").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(RefusedLikeAMissingFile(fifo));
}

TEST(DataFileSource, ALinkToADeviceIsRefusedAndALinkToARegularFileIsRead) {
    TempDirectory directory;
    const std::filesystem::path zero = directory.Path() / "zero.csv";
    std::filesystem::create_symlink("/dev/zero", zero);
    EXPECT_TRUE(RefusedLikeAMissingFile(zero.string()));

    const std::filesystem::path link = directory.Path() / "link.csv";
    std::filesystem::create_symlink(directory.WriteFile("real.csv", "Real,1,0,0,r\n"), link);
    EXPECT_FALSE(RefusedLikeAMissingFile(link.string()));
}

}  // namespace

}  // namespace lumeridan
