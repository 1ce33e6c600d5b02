#include <gtest/gtest.h>

#include <thread>

#include "links/common/LinkWorker.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using std::chrono::milliseconds;

namespace {

struct Fixture {
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    TestStop stop;
    RecordingSleeper sleeper;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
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
    f.sleeper.SetHook([&](milliseconds) { f.stop.RaiseWhen(f.sleeper.Pauses().size() == 3); });
    EXPECT_FALSE(SleepUnlessStopped(f.environment, milliseconds(3000)));
    EXPECT_EQ(f.sleeper.Total(), milliseconds(300));
}

TEST(SleepUnlessStopped, DoesNotSleepWhenAlreadyStopped) {
    Fixture f;
    f.stop.Raise();
    EXPECT_FALSE(SleepUnlessStopped(f.environment, milliseconds(100)));
    EXPECT_TRUE(f.sleeper.Pauses().empty());
}

// The real pause is woken by the stop itself, not by looking at it now and then: an hour's wait
// ends as soon as another thread asks.
TEST(SleepUnlessStopped, TheRealSleeperWakesTheMomentTheStopIsRequested) {
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(milliseconds(20));
        stop.request_stop();
    });
    EXPECT_FALSE(RealSleeper().SleepUnlessStopped(std::chrono::hours(1), stop.get_token()));
    stopper.join();
    EXPECT_TRUE(RealSleeper().SleepUnlessStopped(milliseconds(1), std::stop_token()));
}

}  // namespace lumeridan
