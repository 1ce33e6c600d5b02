#include "core/TrackFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDirectory.h"

namespace lumeridan {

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
                      BadLineCase{" ", "expected 4 comma-separated fields, found 1"},
                      BadLineCase{"90.000001,0,3,4", "latitude is out of range: \"90.000001\""},
                      BadLineCase{"-91,0,3,4", "latitude is out of range: \"-91\""},
                      BadLineCase{"0,180.5,3,4", "longitude is out of range: \"180.5\""},
                      BadLineCase{"0,-1e3,3,4", "longitude is out of range: \"-1e3\""}));

TEST(TrackFile, ThePolesAndTheAntimeridianAreOnTheGlobe) {
    const TrackParseResult track = ParseTrack("90,180,0,0\n-90,-180,0,0\n");
    ASSERT_FALSE(track.error) << track.error->reason;
    EXPECT_EQ(track.samples.size(), 2u);
}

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

std::string LineOfLength(std::size_t length) {
    return "1,2,3," + std::string(length - 7, ' ') + "4";
}

struct FileLinesCase {
    const char* name;
    std::string content;
    std::size_t samples;      // when the track is taken
    std::size_t refusedLine;  // 0: the track is taken
};

class TrackFileLinesTable : public ::testing::TestWithParam<FileLinesCase> {};

TEST_P(TrackFileLinesTable, ReadsLineByLineRefusingOverlongLinesByNumber) {
    TempDirectory directory;
    const TrackParseResult track = ReadTrackFile(directory.WriteFile("t.csv", GetParam().content));
    if (GetParam().refusedLine == 0) {
        ASSERT_FALSE(track.error) << track.error->lineNumber << ": " << track.error->reason;
        EXPECT_EQ(track.samples.size(), GetParam().samples);
    } else {
        ASSERT_TRUE(track.error);
        EXPECT_EQ(track.error->lineNumber, GetParam().refusedLine);
        EXPECT_TRUE(track.samples.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TrackFileLinesTable,
    ::testing::Values(
        FileLinesCase{"Empty", "", 0, 0},
        FileLinesCase{"NoFinalLineFeed", "1,2,3,4\r\n\n5,6,7,8", 2, 0},
        FileLinesCase{"LongestLineWithCrLf", "1,2,3,4\n" + LineOfLength(kLongestTrackLine) + "\r\n",
                      2, 0},
        FileLinesCase{"LongestLineLast", "1,2,3,4\n" + LineOfLength(kLongestTrackLine), 2, 0},
        FileLinesCase{"OneCharacterTooLong",
                      "1,2,3,4\n" + LineOfLength(kLongestTrackLine + 1) + "\n1,2,3,4\n", 0, 2},
        FileLinesCase{"OneCharacterTooLongLast", "1,2,3,4\n" + LineOfLength(kLongestTrackLine + 1),
                      0, 2},
        FileLinesCase{"FarTooLong", "#\n#\n" + std::string(1 << 20, '1'), 0, 3},
        FileLinesCase{"NulByte", std::string("1,2,3,4\n1,2\0,3,4\n", 16), 0, 2},
        FileLinesCase{"BadLineAfterGood", "1,2,3,4\n1,2,3\n", 0, 2}),
    [](const ::testing::TestParamInfo<FileLinesCase>& info) { return info.param.name; });

TEST(TrackFile, AnOverlongLineIsNamed) {
    TempDirectory directory;
    const TrackParseResult track =
        ReadTrackFile(directory.WriteFile("t.csv", LineOfLength(kLongestTrackLine + 1)));
    ASSERT_TRUE(track.error);
    EXPECT_EQ(track.error->reason, "line longer than 1024 characters");
}

TEST(TrackFile, ADeviceThatNeverEndsIsRefusedBeforeReading) {
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        if (!std::filesystem::exists(device)) {
            GTEST_SKIP() << "no " << device << " here";
        }
        const TrackParseResult track = ReadTrackFile(device);
        ASSERT_TRUE(track.error);
        EXPECT_EQ(track.error->lineNumber, 0u);
        EXPECT_EQ(track.error->reason, "cannot open the track file: not a regular file");
    }
}

TEST(TrackFile, AnErrorIsDescribedWithItsFileAndLine) {
    EXPECT_EQ(DescribeTrackError("t.csv", TrackError{3, "bad"}), "t.csv:3: bad");
    EXPECT_EQ(DescribeTrackError("t.csv", TrackError{0, "gone"}), "t.csv: gone");
}

}  // namespace

}  // namespace lumeridan
