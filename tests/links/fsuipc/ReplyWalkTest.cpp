#include <gtest/gtest.h>

#include <vector>

#include "links/fsuipc/ReplyWalk.h"

namespace lumeridan {

using namespace request_block;

namespace {

// Appends a read record whose reply space holds reply.
void PutRead(std::vector<std::uint8_t>& block, std::uint32_t size, std::uint32_t destination,
             const std::vector<std::uint8_t>& reply) {
    const std::size_t at = block.size();
    block.resize(at + kReadHeaderBytes);
    StoreLe32(block.data() + at, kReadType);
    StoreLe32(block.data() + at + kSizeField, size);
    StoreLe32(block.data() + at + kDestinationField, destination);
    block.insert(block.end(), reply.begin(), reply.end());
}

}  // namespace

TEST(ReplyWalk, CopiesAtMostFourBytesAndOnlyTheReplySize) {
    std::uint32_t wide = 0;
    std::uint32_t narrow = 0xFFFFFFFF;
    DestinationTable table;
    ASSERT_EQ(table.Add(&wide), 1u);
    ASSERT_EQ(table.Add(&narrow), 2u);
    std::vector<std::uint8_t> block;
    PutRead(block, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    PutRead(block, 2, 2, {9, 9});
    block.resize(block.size() + 4, 0);
    WalkReplies(block.data(), block.size(), table);
    EXPECT_EQ(wide, 0x04030201u);
    EXPECT_EQ(narrow, 0xFFFF0909u);
}

TEST(ReplyWalk, RecordsReachingPastTheBlockOrNamingUnknownDestinationsAreNotServed) {
    std::uint32_t value = 0;
    DestinationTable table;
    table.Add(&value);
    struct Case {
        const char* name;
        std::uint32_t size;
        std::uint32_t destination;
    };
    const Case cases[] = {
        {"size past the end", 5, 1},
        {"size wrapping around", 0xFFFFFFF0u, 1},
        {"destination never handed out", 4, 2},
        {"destination far out", 4, 0xFFFFFFFF},
        {"size zero", 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block;
        PutRead(block, c.size, c.destination, {1, 2, 3, 4});
        WalkReplies(block.data(), block.size(), table);
        EXPECT_EQ(value, 0u) << c.name;
    }
}

TEST(ReplyWalk, AHeaderCutOffByTheBlockEndEndsTheWalk) {
    DestinationTable table;
    std::vector<std::uint8_t> block(kTypeBytes + 8);
    StoreLe32(block.data(), kWriteType);
    StoreLe32(block.data() + kSizeField, 0);
    block.resize(kWriteHeaderBytes - 1);
    WalkReplies(block.data(), block.size(), table);  // must not read the missing byte
}

TEST(DestinationTable, IndexesStartAtOneAndAreForgottenOnClear) {
    DestinationTable table;
    std::uint32_t value = 0;
    EXPECT_EQ(table.Add(nullptr), 0u);
    EXPECT_EQ(table.Add(&value), 1u);
    EXPECT_EQ(table.Find(1), &value);
    EXPECT_EQ(table.Find(0), nullptr);
    table.Clear();
    EXPECT_EQ(table.Find(1), nullptr);
}

}  // namespace lumeridan
