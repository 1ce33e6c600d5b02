#include "core/loader/NumberConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/Truncation.h"

namespace lumeridan {

namespace {

constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();

// The C library's results, narrowed by saturation.
std::int32_t LibraryInteger(const char* text) {
    const long long wide = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(
        std::clamp<long long>(wide, std::int64_t{kInt32Min}, std::int64_t{kInt32Max}));
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectLibraryDouble(const std::string& text) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const double converted = ConvertDouble(text.c_str());
    EXPECT_TRUE(SameBits(converted, expected) || (std::isnan(converted) && std::isnan(expected)))
        << '"' << text << "\" gave " << converted << ", the library " << expected;
}

const char* const kTexts[] = {"0",
                              "-0",
                              "+0",
                              "48.8566",
                              " 48.8566",
                              "\t-122.4194",
                              ".5",
                              "-.5",
                              "5.",
                              ".",
                              "-",
                              "",
                              "  ",
                              "12abc",
                              "1.2.3",
                              "1e5",
                              "-2.5E-3",
                              "0x1A",
                              "nan",
                              "-inf",
                              "\n7",
                              "007.50",
                              "99999999999",
                              "-99999999999",
                              "2147483647",
                              "2147483648",
                              "-2147483648",
                              "-2147483649",
                              "9007199254740993",
                              "0.1",
                              "123456789012345678901234",
                              "0.000000000000000000000001",
                              "1234567.1234567890123",
                              "179.99999999999999",
                              "+12",
                              "1,5",
                              "1 5"};

TEST(NumberConversion, DoublesMatchTheLibraryConversion) {
    for (const char* text : kTexts) {
        ExpectLibraryDouble(text);
    }
}

// The text as the loader hands it over: followed by slack bytes of the given kind, which must
// not change the result.
std::string WithSlack(const std::string& text, char slack) {
    return text + std::string(kConversionSlack, slack);
}

void ExpectSlackConversionsAgree(const std::string& text) {
    const double expected = std::strtod(text.c_str(), nullptr);
    for (const char slack : {'9', 'e', '.', ',', 'x'}) {
        const std::string padded = WithSlack(text, slack);
        const std::string_view token(padded.data(), text.size());
        EXPECT_EQ(ConvertIntegerWithSlack(token), LibraryInteger(text.c_str()))
            << '"' << text << "\" then '" << slack << '\'';
        const double converted = ConvertDoubleWithSlack(token);
        EXPECT_TRUE(SameBits(converted, expected) ||
                    (std::isnan(converted) && std::isnan(expected)))
            << '"' << text << "\" then '" << slack << "' gave " << converted << ", the library "
            << expected;
    }
}

TEST(NumberConversion, ReadingInPlaceAgreesWithTheLibraryWhateverFollows) {
    for (const char* text : kTexts) {
        ExpectSlackConversionsAgree(text);
    }
    for (const char* text :
         {"51.50853",  "-33.86785",    "-122.41942",  "179.9999999", "0.00000001",
          "12.5e1",    "12.5E-1",      "7e1",         "0x1A",        "12.",
          "-0",        "1234.5",       "999.99",      "12 ",         "12\t",
          "-12.5x",    "90.000000000", "5.123456789", "22315474",    "-99999999",
          "123456789", "00000001",     "-",           "+7"}) {
        ExpectSlackConversionsAgree(text);
    }
}

TEST(NumberConversion, IntegersMatchTheLibraryConversionAndSaturate) {
    for (const char* text : kTexts) {
        EXPECT_EQ(ConvertInteger(text), LibraryInteger(text)) << '"' << text << '"';
    }
    EXPECT_EQ(ConvertInteger("99999999999"), kInt32Max);
    EXPECT_EQ(ConvertInteger("-99999999999"), kInt32Min);
    EXPECT_EQ(ConvertInteger("99999999999999999999999"), kInt32Max);
}

TEST(NumberConversion, RandomPlainDecimalsMatchTheLibraryBitForBit) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> digitCount(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int round = 0; round < 20000; ++round) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = digitCount(random);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int at = 0; at < digits; ++at) {
            text += at == point ? "." : "";
            text += static_cast<char>('0' + digit(random));
        }
        ExpectLibraryDouble(text);
        ExpectSlackConversionsAgree(text);
        EXPECT_EQ(ConvertInteger(text.c_str()), LibraryInteger(text.c_str())) << text;
    }
}

struct TruncationCase {
    double value;
    std::int32_t expected;
};

class TruncationTable : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(TruncationTable, DropsTheFractionAndSaturatesOutsideTheRange) {
    EXPECT_EQ(TruncateToInt32(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncationTable,
    ::testing::Values(TruncationCase{9999.9, 9999}, TruncationCase{-0.5, 0},
                      TruncationCase{-299.7, -299}, TruncationCase{2147483647.9, kInt32Max},
                      TruncationCase{-2147483648.9, kInt32Min}, TruncationCase{1e10, kInt32Max},
                      TruncationCase{-1e300, kInt32Min},
                      TruncationCase{std::numeric_limits<double>::infinity(), kInt32Max},
                      TruncationCase{-std::numeric_limits<double>::infinity(), kInt32Min},
                      TruncationCase{std::numeric_limits<double>::quiet_NaN(), 0}));

}  // namespace

}  // namespace lumeridan
