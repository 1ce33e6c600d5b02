/*
 * Checks that LandmarkText keeps its exact bytes, followed by a NUL, through construction,
 * copying, moving, copy and self-assignment and move assignment. It also checks that the text
 * compares by length and content with std::string, C strings and other texts.
 */
#include "core/LandmarkText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace lumeridan {

namespace {

// Around the 31 bytes kept inside the object, and a line's longest text.
class LandmarkTextSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LandmarkTextSizes, HoldsItsBytesThroughCopiesAndMovesAndEndsWithANul) {
    std::string bytes(GetParam(), 'a');
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // A repeating alphabet makes any byte moved out of place fail the comparison, which a
        // uniform fill would hide.
        bytes[at] = static_cast<char>('a' + at % 26);
    }
    const LandmarkText text(bytes);
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(text.size(), bytes.size());
    // No letter is NUL, so strlen equal to size shows the terminator sits right after the last
    // byte.
    EXPECT_EQ(std::strlen(text.c_str()), bytes.size());

    LandmarkText copy = text;
    LandmarkText moved = std::move(copy);
    EXPECT_EQ(moved, bytes);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
    EXPECT_EQ(copy.c_str()[0], '\0');

    // The target starts with a longer text, so assignment must replace its contents at any size.
    LandmarkText assigned("something else entirely, longer than thirty-one bytes");
    assigned = text;
    EXPECT_EQ(assigned, bytes);
    const LandmarkText& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned, bytes);
    assigned = LandmarkText("short");
    EXPECT_EQ(assigned, "short");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LandmarkTextSizes,
                         ::testing::Values(0, 1, 15, 16, 30, 31, 32, 33, 1023));

TEST(LandmarkText, KeepsNulBytesAndComparesWithEveryKindOfText) {
    // Built with an explicit length so that the inner NUL stays part of the text.
    const std::string withNul("a\0b", 3);
    const LandmarkText text(withNul);
    EXPECT_EQ(text.size(), 3U);
    EXPECT_EQ(text, withNul);
    // "a" matches the first byte but not the length of 3, so the comparison does not stop at the
    // NUL.
    EXPECT_FALSE(text == "a");
    EXPECT_TRUE(LandmarkText("Reading") == LandmarkText("Reading"));
    EXPECT_TRUE(std::string("Reading") == LandmarkText("Reading"));
    EXPECT_FALSE(LandmarkText("Reading") == "Readin");
}

}  // namespace

}  // namespace lumeridan
