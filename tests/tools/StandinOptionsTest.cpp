#include "tools/fsuipc-standin/StandinOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeridan {

namespace {

TEST(StandinOptions, ReadsEveryOption) {
    std::string error;
    const std::optional<StandinOptions> options =
        ParseStandinOptions({"--track", "t.csv", "--speed=2.5", "--interval", "4", "--class",
                             "FS98MAIN", "--misbehave", "vanish", "--after", "3", "--verbose"},
                            error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->trackPath, "t.csv");
    EXPECT_EQ(options->speed, 2.5);
    EXPECT_EQ(options->sampleIntervalSec, 4.0);
    EXPECT_EQ(options->className, "FS98MAIN");
    EXPECT_EQ(options->misbehaviour, Misbehaviour::Vanish);
    EXPECT_EQ(options->after, 3u);
    EXPECT_TRUE(options->verbose);
}

TEST(StandinOptions, RefusesValuesOutsideTheirBounds) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--speed", "-1"}, "--speed: invalid value: -1"},
        {{"--interval", "0"}, "--interval: invalid value: 0"},
        {{"--class", "OTHER"}, "--class: invalid value: OTHER"},
        {{"--misbehave", "sulk"}, "--misbehave: invalid value: sulk"},
        {{"--after", "-1"}, "--after: not a whole number from 0 to 4294967295: \"-1\""},
        {{"--track"}, "--track: missing value"},
        {{"--fast"}, "--fast: unknown option"},
    };
    for (const auto& refused : cases) {
        std::string error;
        EXPECT_FALSE(ParseStandinOptions(refused.arguments, error)) << refused.arguments[0];
        EXPECT_EQ(error, refused.error);
    }
}

}  // namespace

}  // namespace lumeridan
