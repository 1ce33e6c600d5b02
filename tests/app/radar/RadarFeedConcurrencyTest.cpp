#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/radar/RadarGeometry.h"
#include "core/LandmarkCore.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

// Two places 1200 NM apart, each with landmarks of every file: flying between them makes the
// core reload all three lists on every sample.
void WriteDataFiles(const TempDirectory& directory) {
    directory.WriteFile("Lumeridan_Cities.csv",
                        "North Town,50000,20.1,0.1,R\nSouth Town,80000,0.1,0.2,R\n"
                        "South Village,900,-0.3,0.1,R\n");
    directory.WriteFile("Lumeridan_Mountains.csv",
                        "North Peak,3000,20.3,-0.2,R\n"
                        "South Peak,2500,-0.4,-0.4,R\n");
    directory.WriteFile("Lumeridan_Others.csv",
                        "North Mast,1,19.8,0.0,R\nSouth Mast,1,0.2,0.0,R\n");
}

// The window side of the feed: takes the newest snapshot and lays out its picture as a paint
// would, reading every landmark's name, for as long as the worker runs.
std::size_t PaintUntil(const std::atomic<bool>& done, const RadarFeed& feed) {
    std::size_t paints = 0;
    while (!done.load()) {
        const std::shared_ptr<const RadarSnapshot> snapshot = feed.Latest();
        const RadarPicture picture = DrawRadar(snapshot.get(), 160);
        std::size_t letters = 0;
        if (snapshot) {
            EXPECT_EQ(picture.marks.size(), snapshot->landmarks.size());
            for (const RadarLandmark& landmark : snapshot->landmarks) {
                letters += landmark.record.name.size();
            }
            EXPECT_GT(letters, 0U);
            ++paints;
        }
    }
    return paints;
}

TEST(RadarFeedConcurrencyTest, SnapshotsPublishedAndListsReloadedWhileTheWindowPaints) {
    TempDirectory directory;
    WriteDataFiles(directory);
    LandmarkCore core;
    core.SetSleeper(NoSleeper());
    core.SetDataDirectory(directory.Path().string());
    DialogSettings settings;
    settings.scanRangeNm = 60;
    settings.suppressBelowFt = 0;
    core.GetActiveSettings().Apply(settings);

    std::atomic<bool> done{false};
    std::size_t paints = 0;
    std::thread window([&] { paints = PaintUntil(done, core.Radar()); });
    constexpr int kSamples = 400;
    for (int index = 0; index < kSamples; ++index) {
        const double latitude = index % 2 == 0 ? 0.0 : 20.0;
        core.ProcessSample({latitude, 0.0, 20000.0, index * 7.0});
    }
    done = true;
    window.join();

    const std::shared_ptr<const RadarSnapshot> last = core.Radar().Latest();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->position.latitude, 20.0);
    EXPECT_EQ(last->landmarks.size(), 3U);  // the northern three, the southern ones unloaded
    EXPECT_GT(paints, 0U);
}

}  // namespace

}  // namespace lumeridan
