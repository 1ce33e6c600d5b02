#include "tools/simconnect/SimConnectReplayOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

TEST(SimConnectReplayOptions, TakesTheTrackAndPeriodAndHandsTheRestToTheReplayOptions) {
    struct Case {
        Arguments arguments;
        std::string defaultTrack;
        std::string track;
        std::chrono::seconds period;
        std::int32_t rangeNm;
    };
    const Case cases[] = {
        {{"--replay-track", "a.csv"}, "", "a.csv", std::chrono::seconds(0), 100},
        {{"--period", "120", "--range", "50", "--replay-track", "a.csv"},
         "",
         "a.csv",
         std::chrono::seconds(120),
         50},
        {{}, "from-environment.csv", "from-environment.csv", std::chrono::seconds(0), 100},
        {{"--replay-track", "a.csv"},
         "from-environment.csv",
         "a.csv",
         std::chrono::seconds(0),
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        const auto parsed = ParseSimConnectReplayOptions(c.arguments, c.defaultTrack);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.options.replay.trackPath, c.track);
        EXPECT_EQ(parsed.options.tickPeriod, c.period);
        EXPECT_EQ(parsed.options.replay.settings.scanRangeNm, c.rangeNm);
        EXPECT_EQ(parsed.options.replay.settings.linkMode, LinkSimConnect);
    }
}

TEST(SimConnectReplayOptions, RefusesWhatItCannotRun) {
    const Arguments cases[] = {
        {},
        {"--replay-track"},
        {"--replay-track", "a.csv", "--period", "-1"},
        {"--replay-track", "a.csv", "--period", "soon"},
        {"--replay-track", "a.csv", "--link-mode", "1"},
        {"--replay-track", "a.csv", "--range", "far"},
    };
    for (const Arguments& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_TRUE(ParseSimConnectReplayOptions(arguments, "").error);
    }
}

}  // namespace
