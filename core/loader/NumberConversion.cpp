#include "NumberConversion.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace lumeridan {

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

const char* SkipDigits(const char* text, const char* end, std::uint64_t& digits) {
    for (; text != end && IsDigit(*text); ++text) {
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

bool ReadPlainDecimal(std::string_view token, PlainDecimal& number) {
    const char* text = token.data();
    const char* const tokenEnd = text + token.size();
    while (text != tokenEnd && (*text == ' ' || *text == '\t')) {
        ++text;
    }
    if (text != tokenEnd && (*text == '-' || *text == '+')) {
        number.negative = *text == '-';
        ++text;
    }
    const char* integerEnd = SkipDigits(text, tokenEnd, number.digits);
    const char* end = integerEnd;
    if (end != tokenEnd && *end == '.') {
        end = SkipDigits(integerEnd + 1, tokenEnd, number.digits);
        number.fractionDigits = end - (integerEnd + 1);
    }
    number.digitCount = (integerEnd - text) + number.fractionDigits;
    return end == tokenEnd && number.digitCount > 0 && number.digitCount <= kMostDigits;
}

std::optional<std::int32_t> PlainInteger(std::string_view token) {
    PlainDecimal number;
    if (ReadPlainDecimal(token, number) && number.fractionDigits == 0 && number.digitCount <= 9) {
        const auto magnitude = static_cast<std::int32_t>(number.digits);
        return number.negative ? -magnitude : magnitude;
    }
    return std::nullopt;
}

// An exact integer mantissa divided by an exact power of ten is one correctly rounded
// operation, so it yields the very double that a correctly rounding strtod yields.
std::optional<double> PlainDouble(std::string_view token) {
    PlainDecimal number;
    if (ReadPlainDecimal(token, number) && number.digits <= kLargestExactMantissa &&
        number.fractionDigits <= kLargestExactPower) {
        const double magnitude =
            static_cast<double>(number.digits) / kExactPowersOfTen[number.fractionDigits];
        return number.negative ? -magnitude : magnitude;
    }
    return std::nullopt;
}

// strtoll saturates at the 64-bit ends; narrow the same way so no value wraps.
std::int32_t LibraryInteger(const char* text) {
    const long long wide = std::strtoll(text, nullptr, 10);
    if (wide < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (wide > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(wide);
}

}  // namespace

std::int32_t ConvertInteger(const char* text) {
    if (const std::optional<std::int32_t> plain = PlainInteger(text)) {
        return *plain;
    }
    return LibraryInteger(text);
}

double ConvertDouble(const char* text) {
    if (const std::optional<double> plain = PlainDouble(text)) {
        return *plain;
    }
    return std::strtod(text, nullptr);
}

// The library wants a NUL after the token: only the rare token that is not a plain decimal
// (an exponent, a hexadecimal number, junk) pays for the copy.
std::int32_t ConvertInteger(std::string_view token) {
    if (const std::optional<std::int32_t> plain = PlainInteger(token)) {
        return *plain;
    }
    return LibraryInteger(std::string(token).c_str());
}

double ConvertDouble(std::string_view token) {
    if (const std::optional<double> plain = PlainDouble(token)) {
        return *plain;
    }
    return std::strtod(std::string(token).c_str(), nullptr);
}

}  // namespace lumeridan
