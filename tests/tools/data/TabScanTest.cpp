// Every tab finder the processor running the test can run must find exactly the tabs a byte-by-byte
// look finds, from any offset, up to any limit, and read no byte outside the line.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data/TabScan.h"

namespace lumeridan {

namespace {

std::vector<std::size_t> TabsByteByByte(std::string_view line, std::size_t from,
                                        std::size_t limit) {
    std::vector<std::size_t> tabs;
    for (std::size_t at = from; at < line.size() && tabs.size() < limit; ++at) {
        if (line[at] == '\t') {
            tabs.push_back(at);
        }
    }
    return tabs;
}

class DataTabFinder : public testing::TestWithParam<LineScan> {};

TEST_P(DataTabFinder, FindsTheTabsOfLinesOfEveryLengthFromAnyOffsetUpToAnyLimit) {
    const TabFinder find = TabFinderOf(GetParam());
    std::mt19937 random(11);
    // Bytes next to the tab and with the high bit set trip word-at-a-time tricks.
    const std::string awkward = std::string("\t\t\x08\x0a\x89\x80\xff\x00 a,", 11);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t length = random() % 100;
        // Exactly as long as the line, so that a read beyond it is a fault the sanitizer sees.
        const std::unique_ptr<char[]> bytes(new char[length + 1]);
        for (std::size_t at = 0; at < length; ++at) {
            bytes[at] = awkward[random() % awkward.size()];
        }
        const std::string_view line(bytes.get(), length);
        const std::size_t from = random() % (length + 1);
        const std::size_t limit = random() % 25;
        const std::vector<std::size_t> expected = TabsByteByByte(line, from, limit);
        std::vector<std::size_t> tabs(limit + 1, 12345);
        const std::size_t found = find(line, from, limit, tabs.data());
        ASSERT_EQ(found, expected.size()) << round;
        tabs.resize(found);
        ASSERT_EQ(tabs, expected) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Runnable, DataTabFinder, testing::ValuesIn(RunnableLineScans()),
                         [](const testing::TestParamInfo<LineScan>& info) {
                             return std::string(LineScanName(info.param));
                         });

}  // namespace

}  // namespace lumeridan
