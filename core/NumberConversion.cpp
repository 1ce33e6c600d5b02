#include "NumberConversion.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint64_t kLargestExactMantissa = std::uint64_t{1} << 53;
constexpr int kMostDigits = 19;  // cannot overflow 64 bits

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

const char* SkipDigits(const char* text, std::uint64_t& digits) {
    for (; IsDigit(*text); ++text) {
        // Wraps silently past 19 digits; such a number is left to the library.
        digits = digits * 10 + static_cast<std::uint64_t>(*text - '0');
    }
    return text;
}

// A token of the common shape: blanks, an optional sign, decimal digits with at most one point,
// and nothing after them (the tokenizer has already cut the trailing blanks off).
struct PlainDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    long digitCount = 0;
    long fractionDigits = 0;
};

bool ReadPlainDecimal(const char* text, PlainDecimal& number) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if (*text == '-' || *text == '+') {
        number.negative = *text == '-';
        ++text;
    }
    const char* integerEnd = SkipDigits(text, number.digits);
    const char* end = integerEnd;
    if (*end == '.') {
        end = SkipDigits(integerEnd + 1, number.digits);
        number.fractionDigits = end - (integerEnd + 1);
    }
    number.digitCount = (integerEnd - text) + number.fractionDigits;
    return *end == '\0' && number.digitCount > 0 && number.digitCount <= kMostDigits;
}

}  // namespace

std::int32_t ConvertInteger(const char* text) {
    PlainDecimal number;
    if (ReadPlainDecimal(text, number) && number.fractionDigits == 0 && number.digitCount <= 9) {
        const auto magnitude = static_cast<std::int32_t>(number.digits);
        return number.negative ? -magnitude : magnitude;
    }
    // strtoll saturates at the 64-bit ends; narrow the same way so no value wraps.
    const long long wide = std::strtoll(text, nullptr, 10);
    if (wide < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (wide > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(wide);
}

double ConvertDouble(const char* text) {
    // An exact integer mantissa divided by an exact power of ten is one correctly rounded
    // operation, so it yields the very double that a correctly rounding strtod yields.
    PlainDecimal number;
    if (ReadPlainDecimal(text, number) && number.digits <= kLargestExactMantissa &&
        number.fractionDigits <= kLargestExactPower) {
        const double magnitude =
            static_cast<double>(number.digits) / kExactPowersOfTen[number.fractionDigits];
        return number.negative ? -magnitude : magnitude;
    }
    return std::strtod(text, nullptr);
}
