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
    return c >= '0' && c <= '9';
}

// A token of the common shape: blanks, an optional sign, decimal digits with at most one point,
// and nothing after them (the tokenizer has already cut the trailing blanks off).
struct PlainDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
};

bool ReadPlainDecimal(const char* text, PlainDecimal& number) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if (*text == '-' || *text == '+') {
        number.negative = *text == '-';
        ++text;
    }
    bool seenPoint = false;
    for (;; ++text) {
        const char c = *text;
        if (IsDigit(c)) {
            if (++number.digitCount > kMostDigits) {
                return false;
            }
            number.digits = number.digits * 10 + static_cast<std::uint64_t>(c - '0');
            number.fractionDigits += seenPoint ? 1 : 0;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return c == '\0' && number.digitCount > 0;
        }
    }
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
