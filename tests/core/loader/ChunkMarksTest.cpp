// Every way of marking a chunk the processor running the test can run must mark exactly the bytes
// a byte-by-byte look marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/loader/scan/ScanMarks.h"

namespace lumeridan {

namespace {

NumberMarks MarkNumberByteByByte(const char* chunk) {
    NumberMarks marks{0, 0, 0};
    for (std::size_t at = 0; at < kNumberChunkSize; ++at) {
        marks.digits |= chunk[at] >= '0' && chunk[at] <= '9' ? 1U << at : 0;
        marks.points |= chunk[at] == '.' ? 1U << at : 0;
        marks.minuses |= chunk[at] == '-' ? 1U << at : 0;
    }
    return marks;
}

ChunkMarks MarkByteByByte(const char* chunk) {
    ChunkMarks marks{0, 0};
    for (std::size_t at = 0; at < kChunkSize; ++at) {
        marks.commas |= chunk[at] == ',' ? 1U << at : 0;
        marks.lineFeeds |= chunk[at] == '\n' ? 1U << at : 0;
    }
    return marks;
}

class ChunkMarksOfEachScan : public testing::TestWithParam<ScanMarks> {};

TEST_P(ChunkMarksOfEachScan, MarkTheCommasLineFeedsDigitsPointsAndMinusesOfEveryByteValue) {
    const ScanMarks& scan = GetParam();
    std::mt19937 random(7);
    // Bytes next to the marked values and with the high bit set trip word-at-a-time tricks.
    const std::string awkward = std::string(",\n-+.\x0b\x2d\xac\x8a\x80\xff\x00 0/9:\xb0\xb9", 19);
    char chunk[kChunkSize];
    for (int round = 0; round < 20000; ++round) {
        for (char& byte : chunk) {
            byte =
                round % 2 == 0 ? static_cast<char>(random()) : awkward[random() % awkward.size()];
        }
        const ChunkMarks expected = MarkByteByByte(chunk);
        const ChunkMarks marks = scan.chunk(chunk);
        ASSERT_EQ(marks.commas, expected.commas) << round;
        ASSERT_EQ(marks.lineFeeds, expected.lineFeeds) << round;
        ASSERT_EQ(scan.lineFeeds(chunk), expected.lineFeeds) << round;
        const NumberMarks numberMarks = scan.number(chunk);
        const NumberMarks expectedNumberMarks = MarkNumberByteByByte(chunk);
        ASSERT_EQ(numberMarks.digits, expectedNumberMarks.digits) << round;
        ASSERT_EQ(numberMarks.points, expectedNumberMarks.points) << round;
        ASSERT_EQ(numberMarks.minuses, expectedNumberMarks.minuses) << round;
    }
}

// The portable way runs everywhere; the others where the processor has their instructions.
TEST(ChunkMarks, EveryProcessorRunsThePortableScanAndTheLoaderUsesTheLastRunnable) {
    ASSERT_FALSE(RunnableLineScans().empty());
    EXPECT_EQ(RunnableLineScans().front(), LineScan::Portable);
    EXPECT_EQ(ChosenLineScan(), RunnableLineScans().back());
    EXPECT_EQ(RunnableScanMarks().size(), RunnableLineScans().size());
}

INSTANTIATE_TEST_SUITE_P(Runnable, ChunkMarksOfEachScan, testing::ValuesIn(RunnableScanMarks()),
                         [](const testing::TestParamInfo<ScanMarks>& info) {
                             return std::string(LineScanName(info.param.scan));
                         });

}  // namespace

}  // namespace lumeridan
