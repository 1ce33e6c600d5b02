#include <gtest/gtest.h>

#include <chrono>

#include "links/common/StopAwareSleeper.h"
#include "tests/support/RecordingSleeper.h"

using namespace std::chrono_literals;

TEST(StopAwareSleeper, SleepsInShortStepsUntilTheStopAndThenNotAtAll) {
    LinkFlags flags;
    RecordingSleeper inner;
    StopAwareSleeper sleeper(inner, flags);

    sleeper.Sleep(10ms);
    sleeper.Sleep(50ms);
    EXPECT_EQ(inner.Pauses(), (std::vector<std::chrono::milliseconds>{10ms, 20ms, 20ms, 10ms}));

    inner.Clear();
    inner.SetHook([&](std::chrono::milliseconds) { flags.stopRequested = true; });
    sleeper.Sleep(100ms);  // the stop comes during the first step
    EXPECT_EQ(inner.Pauses(), std::vector<std::chrono::milliseconds>{20ms});

    inner.Clear();
    sleeper.Sleep(10ms);
    EXPECT_TRUE(inner.Pauses().empty());
}
