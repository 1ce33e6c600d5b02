#include "links/common/LinkWorker.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingSleeper.h"

using std::chrono::milliseconds;

namespace {

struct Fixture {
    LinkFlags flags;
    StatusChannel status;
    RecordingSleeper sleeper;
    AnnouncerSettings settings;
    LinkEnvironment environment{flags, status, sleeper, settings,
                                [](const FlightSample&) { return std::nullopt; }};
};

}  // namespace

TEST(SleepUnlessStopped, WaitsInStepsOfAtMostOneHundredMilliseconds) {
    Fixture f;
    EXPECT_TRUE(SleepUnlessStopped(f.environment, milliseconds(3050)));
    EXPECT_EQ(f.sleeper.Count(milliseconds(100)), 30u);
    EXPECT_EQ(f.sleeper.Count(milliseconds(50)), 1u);
    EXPECT_EQ(f.sleeper.Total(), milliseconds(3050));
}

TEST(SleepUnlessStopped, GivesWayToAStopRaisedDuringTheWait) {
    Fixture f;
    f.sleeper.SetHook([&](milliseconds) {
        if (f.sleeper.Pauses().size() == 3) {
            f.flags.stopRequested = true;
        }
    });
    EXPECT_FALSE(SleepUnlessStopped(f.environment, milliseconds(3000)));
    EXPECT_EQ(f.sleeper.Total(), milliseconds(300));
}

TEST(SleepUnlessStopped, DoesNotSleepWhenAlreadyStopped) {
    Fixture f;
    f.flags.stopRequested = true;
    EXPECT_FALSE(SleepUnlessStopped(f.environment, milliseconds(100)));
    EXPECT_TRUE(f.sleeper.Pauses().empty());
}
