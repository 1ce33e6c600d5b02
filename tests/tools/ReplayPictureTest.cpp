#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/radar/RadarGeometry.h"
#include "tests/support/TempDirectory.h"
#include "tools/replay/Replay.h"

using namespace lumeridan;

namespace {

const std::string kData = LUMERIDAN_DATA_DIR;
const std::string kTrack = kData + "/tracks/EGLL_LFPG.csv";

std::size_t Lines(const std::string& text) {
    std::size_t count = 0;
    for (char letter : text) {
        count += letter == '\n' ? 1 : 0;
    }
    return count;
}

bool HasColour(const QImage& image, RadarColour colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) == colour.red && qGreen(pixel) == colour.green &&
                qBlue(pixel) == colour.blue) {
                return true;
            }
        }
    }
    return false;
}

TEST(ReplayPictureTest, OnePictureForEachLineShownWithTheAnnouncedLandmarkHighlighted) {
    TempDirectory directory;
    const std::filesystem::path pictures = directory.Path() / "new" / "pictures";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunReplay({"--data-dir", kData, "--no-pauses", "--picture", pictures.string(),
                         "--front-only", kTrack},
                        out, err),
              0)
        << err.str();
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++count;
    }
    EXPECT_EQ(count, Lines(out.str()));
    ASSERT_GT(count, 0U);

    // The first line shown names its sample index; its picture is that index's file.
    const std::string firstIndex = out.str().substr(0, out.str().find('\t'));
    const QImage first(QString::fromStdString((pictures / (firstIndex + ".png")).string()));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), first.height());
    EXPECT_TRUE(HasColour(first, RadarPalette::kHighlight));
    EXPECT_TRUE(HasColour(first, RadarPalette::kShade));
}

TEST(ReplayPictureTest, APictureDirectoryThatCannotBeMadeStopsBeforeAnythingIsShown) {
    TempDirectory directory;
    const std::string blocker = directory.WriteFile("file", "x");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReplay({"--data-dir", kData, "--no-pauses", "--picture", blocker + "/sub", kTrack},
                        out, err),
              1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(err.str().rfind("lumeridan-replay: --picture: ", 0), 0U) << err.str();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);  // to read the pictures back
    return RUN_ALL_TESTS();
}
