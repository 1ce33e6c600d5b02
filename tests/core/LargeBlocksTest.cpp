/*
 * Checks that AllocateLargeBlock gives memory that is writable over its whole requested size until
 * ReleaseLargeBlock, and that LargeBlockAllocator serves a std::vector through growth and copying.
 */
#include "core/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace lumeridan {

namespace {

TEST(LargeBlocks, BlocksOfEverySizeHoldWhatIsWrittenUntilReleased) {
    // The sizes lie on both sides of 2 << 20 bytes, plus a single byte and a size past five times
    // that.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, (std::size_t{2} << 20) - 1,
                                    std::size_t{2} << 20, (std::size_t{5} << 20) + 3}) {
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[0], 0xA5);
        // Filling every byte and reading back the first and last shows that the whole requested
        // range is usable.
        EXPECT_EQ(block[bytes - 1], 0xA5);
        // The release call gets the same size that was allocated.
        ReleaseLargeBlock(block, bytes);
    }
}

TEST(LargeBlocks, AListGrowsAndCopiesThroughThem) {
    std::vector<int, LargeBlockAllocator<int>> numbers;
    // A million pushes make the vector reallocate through the allocator many times.
    for (int number = 0; number < 1 << 20; ++number) {
        numbers.push_back(number);
    }
    // The copy allocates its own block through the same allocator type.
    const std::vector<int, LargeBlockAllocator<int>> copy = numbers;
    EXPECT_EQ(copy.size(), std::size_t{1} << 20);
    EXPECT_EQ(copy.back(), (1 << 20) - 1);
}

}  // namespace

}  // namespace lumeridan
