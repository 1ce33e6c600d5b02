#include <gtest/gtest.h>

#include <atomic>

#include "app/joystick/JoystickAsk.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {
namespace {

using namespace std::chrono_literals;

// Counts the watch's pauses and takes them for real.
class CountingSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds duration) override {
        ++pauses;
        RealSleeper().Sleep(duration);
    }
    bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override {
        ++pauses;
        return RealSleeper().SleepUnlessStopped(duration, stop);
    }
    std::atomic<int> pauses{0};
};

// Without a joystick (none under Wine, an empty folder on Linux) the watch goes on looking,
// learning waits, and nothing asks.
TEST(JoystickAbsentTest, NothingAsksAndLearningWaits) {
    TempDirectory empty;
    CountingSleeper sleeper;
    JoystickScan scan = SystemJoysticks();
    scan.directory = empty.Path();
    scan.rescanEvery = 10ms;
    scan.readEvery = 5ms;
    scan.sleeper = &sleeper;
    std::atomic<int> asks{0};
    std::atomic<int> learned{0};
    JoystickAsk ask([&asks] { ++asks; }, [&learned](const AskButton&) { ++learned; }, scan);
    ask.Choose(AskButton{"Joystick 1", 0});
    ask.ToggleLearning();
    // Several scans for devices.
    EXPECT_TRUE(Eventually([&sleeper] { return sleeper.pauses >= 10; }));
    EXPECT_EQ(asks, 0);
    EXPECT_EQ(learned, 0);
    EXPECT_TRUE(ask.Learning());
    EXPECT_EQ(ask.Label(), "Press a button...");
}

}  // namespace
}  // namespace lumeridan
