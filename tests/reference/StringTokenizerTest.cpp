#include "tests/reference/StringTokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lumeridan {

namespace {

struct TokenizerCase {
    const char* text;
    const char* firstDelimiters;  // for the first token; the stored set for the rest
    bool trimTrailing;
    std::vector<std::string> tokens;
};

// Takes the tokens until the shared empty string shows up (bounded, in case it never does).
std::vector<std::string> TakeTokens(CStringTokenizer& tokenizer, const TokenizerCase& test) {
    std::vector<std::string> tokens;
    tokens.push_back(tokenizer.NextToken(test.firstDelimiters));
    while (tokenizer.position <= tokenizer.length && tokens.size() < 20) {
        tokens.push_back(tokenizer.NextToken());
    }
    return tokens;
}

std::vector<std::string> Cut(std::string& text, const TokenizerCase& test) {
    CStringTokenizer tokenizer(text.data(), ",", test.trimTrailing);
    return TakeTokens(tokenizer, test);
}

std::vector<std::string> CutWithKnownLength(std::string& text, const TokenizerCase& test) {
    CStringTokenizer tokenizer(text.data(), ",", test.trimTrailing,
                               static_cast<std::int32_t>(std::strlen(text.data())));
    return TakeTokens(tokenizer, test);
}

class TokenizerTable : public ::testing::TestWithParam<TokenizerCase> {};

TEST_P(TokenizerTable, CutsTheTextIntoTheExpectedTokens) {
    const TokenizerCase& test = GetParam();
    std::string text = test.text;
    EXPECT_EQ(Cut(text, test), test.tokens);
}

TEST_P(TokenizerTable, CutsTheSameWhenGivenTheLength) {
    const TokenizerCase& test = GetParam();
    std::string text = test.text;
    EXPECT_EQ(CutWithKnownLength(text, test), test.tokens);
}

TEST(StringTokenizer, ANulByteEndsTheTextWhicheverConstructorIsUsed) {
    const std::string line("a,b\0c,d", 7);
    const TokenizerCase test{"", ",", true, {}};
    const std::vector<std::string> expected = {"a", "b"};
    std::string measured = line;
    std::string given = line;
    EXPECT_EQ(Cut(measured, test), expected);
    EXPECT_EQ(CutWithKnownLength(given, test), expected);
    EXPECT_EQ(given.substr(4), "c,d");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    ::testing::Values(TokenizerCase{"a,b,c", ",", true, {"a", "b", "c"}},
                      TokenizerCase{"a,,b,", ",", true, {"a", "", "b", ""}},
                      TokenizerCase{"a \t, b\t ,c  ", ",", true, {"a", " b", "c"}},
                      TokenizerCase{"a \t, b\t ", ",", false, {"a \t", " b\t "}},
                      TokenizerCase{"   ", ",", true, {""}}, TokenizerCase{"", ",", true, {""}},
                      TokenizerCase{"a;b,c", ";,", true, {"a", "b", "c"}},
                      TokenizerCase{"a,b", "", true, {"a,b"}}));

TEST(StringTokenizer, EmptyDelimiterSetTakesTheRestOfTheLineCommasAndAll) {
    std::string line = "Name,1,2.5,3.5,Region, with, commas \t";
    CStringTokenizer tokenizer(line.data(), ",", true);
    for (int field = 0; field < 4; ++field) {
        tokenizer.NextToken();
    }
    EXPECT_STREQ(tokenizer.NextToken(""), "Region, with, commas");
}

TEST(StringTokenizer, TokensLieInsideTheTextAndTheUsedUpTextYieldsOneSharedEmptyString) {
    std::string line = "ab,c";
    CStringTokenizer tokenizer(line.data(), ",", true);
    EXPECT_EQ(tokenizer.length, 4);
    EXPECT_EQ(tokenizer.NextToken(), line.data());
    EXPECT_EQ(tokenizer.NextToken(), line.data() + 3);
    EXPECT_EQ(tokenizer.position, tokenizer.length + 1);
    const char* first = tokenizer.NextToken();
    const char* second = tokenizer.NextToken(",");
    EXPECT_STREQ(first, "");
    EXPECT_EQ(first, second);
    EXPECT_EQ(tokenizer.position, tokenizer.length + 1);
    EXPECT_EQ(std::string(line.data(), 4), std::string("ab\0c", 4));
}

}  // namespace

}  // namespace lumeridan
