#include "core/TrackFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDirectory.h"

namespace {

TEST(TrackFile, ReadsOneSamplePerLineSkippingCommentsAndEmptyLines) {
    const TrackParseResult track = ParseTrack(
        "# latitude,longitude,altitudeFt,trueHeading\n51.47,-0.46, 133 ,140.7\r\n\n"
        "-1.5e1,+2.,1e4,.5");
    ASSERT_FALSE(track.error);
    ASSERT_EQ(track.samples.size(), 2u);
    EXPECT_EQ(track.samples[0].latitude, 51.47);
    EXPECT_EQ(track.samples[0].longitude, -0.46);
    EXPECT_EQ(track.samples[0].altitudeFt, 133.0);
    EXPECT_EQ(track.samples[0].trueHeading, 140.7);
    EXPECT_EQ(track.samples[1].latitude, -15.0);
    EXPECT_EQ(track.samples[1].longitude, 2.0);
    EXPECT_EQ(track.samples[1].altitudeFt, 10000.0);
    EXPECT_EQ(track.samples[1].trueHeading, 0.5);
}

struct BadLineCase {
    const char* line;
    const char* reason;
};

class BadTrackLineTable : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadTrackLineTable, RejectsTheWholeTrackNamingTheLine) {
    const TrackParseResult track =
        ParseTrack(std::string("1,2,3,4\n#\n\n") + GetParam().line + "\n1,2,3,4\n");
    ASSERT_TRUE(track.error);
    EXPECT_EQ(track.error->lineNumber, 4u);
    EXPECT_EQ(track.error->reason, GetParam().reason);
    EXPECT_TRUE(track.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadTrackLineTable,
    ::testing::Values(BadLineCase{"1,2,3", "expected 4 comma-separated fields, found 3"},
                      BadLineCase{"1,2,3,4,5", "expected 4 comma-separated fields, found 5"},
                      BadLineCase{"1,x,3,4", "longitude is not a decimal number: \"x\""},
                      BadLineCase{"1,2,,4", "altitudeFt is not a decimal number: \"\""},
                      BadLineCase{"1,2,3,nan", "trueHeading is not a decimal number: \"nan\""},
                      BadLineCase{"0x10,2,3,4", "latitude is not a decimal number: \"0x10\""},
                      BadLineCase{"1,2,3e,4", "altitudeFt is not a decimal number: \"3e\""},
                      BadLineCase{"1e999,2,3,4", "latitude is out of range: \"1e999\""},
                      BadLineCase{" ", "expected 4 comma-separated fields, found 1"}));

TEST(TrackFile, AFileThatCannotBeReadIsAnErrorWithoutALine) {
    TempDirectory directory;
    const TrackParseResult missing = ReadTrackFile((directory.Path() / "none.csv").string());
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->lineNumber, 0u);
    const TrackParseResult folder = ReadTrackFile(directory.Path().string());
    ASSERT_TRUE(folder.error);
    EXPECT_EQ(folder.error->lineNumber, 0u);
    const TrackParseResult good = ReadTrackFile(directory.WriteFile("t.csv", "1,2,3,4\n"));
    EXPECT_FALSE(good.error);
    EXPECT_EQ(good.samples.size(), 1u);
}

}  // namespace
