// lumeridan-replay as a process: it loads the Qt libraries only for --picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/Lines.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

const std::string kData = LUMERIDAN_DATA_DIR;

TEST(ReplayProcessTest, StartsWithoutTheQtLibraries) {
    TempDirectory directory;
    // The dynamic loader lists the libraries the program would load, and stops.
    ChildProcess replay({LUMERIDAN_REPLAY_PATH, "--help"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}},
                        directory.Path(), "replay");
    ASSERT_EQ(replay.WaitForExit(10s), 0) << replay.Err();
    EXPECT_NE(replay.Out().find("libc.so"), std::string::npos) << replay.Out();
    EXPECT_EQ(replay.Out().find("libQt"), std::string::npos) << replay.Out();
}

#ifdef LUMERIDAN_REPLAY_DRAWS_PICTURES
TEST(ReplayProcessTest, WritesOnePictureForEachLineShownWhenAsked) {
    TempDirectory directory;
    const std::string track =
        directory.WriteFile("track.csv", "51.40,-0.38,3000,140\n51.35,-0.30,3500,140\n");
    const std::filesystem::path pictures = directory.Path() / "pictures";
    ChildProcess replay({LUMERIDAN_REPLAY_PATH, "--data-dir", kData, "--no-pauses",
                         "--suppress-below", "0", "--picture", pictures.string(), track},
                        {}, directory.Path(), "replay");
    ASSERT_EQ(replay.WaitForExit(30s), 0) << replay.Err();
    const std::size_t lines = Lines(replay.Out()).size();
    ASSERT_GT(lines, 0U) << replay.Err();
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++count;
    }
    EXPECT_EQ(count, lines);
}
#endif

}  // namespace

}  // namespace lumeridan
