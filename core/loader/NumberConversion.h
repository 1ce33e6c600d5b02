#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Words.h"

namespace lumeridan {

// The numeric fields of a data line, converted exactly as the C library's decimal conversions
// would (strtol / strtod: leading white space, optional sign, the longest number at the start,
// 0 when there is none). Plain decimals take a faster path with the same results.

// A value beyond the signed 32-bit range saturates at its ends instead of wrapping.
std::int32_t ConvertInteger(const char* text);
double ConvertDouble(const char* text);

// The same for a field that lies in a longer text: token holds no NUL byte and converts as it
// would if a NUL followed it.
std::int32_t ConvertInteger(std::string_view token);
double ConvertDouble(std::string_view token);

// How many readable bytes must follow a token given to ConvertDoubleWithSlack; what they hold
// does not matter.
constexpr std::size_t kConversionSlack = words::kWordSize;

// ConvertDouble, with the same results, for a token followed by kConversionSlack readable
// bytes: the common shape of a coordinate (an optional minus, up to seven digits, a point and up
// to eight digits) is read in place, its fraction eight digits at once.
inline double ConvertDoubleWithSlack(std::string_view token) {
    static constexpr std::uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};
    static constexpr double kDivisors[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const char* text = token.data();
    const char* const end = text + token.size();
    const bool negative = text != end && *text == '-';
    text += negative ? 1 : 0;
    // The digits before the point: one to seven of them.
    const words::Word integerWord = words::LoadWord(text);
    const std::ptrdiff_t integerDigits = std::min<std::ptrdiff_t>(
        words::BytesBeforeMark(words::NonDigitBytes(integerWord)), end - text);
    if (integerDigits == 0 || integerDigits == 8) {
        return ConvertDouble(token);
    }
    // Shifting the bytes after the digits out turns those moved in into leading zeros.
    std::uint64_t mantissa = words::EightDigitsValue(integerWord << (8 * (8 - integerDigits)));
    text += integerDigits;
    // The point and up to eight digits after it, or nothing.
    std::ptrdiff_t fractionDigits = 0;
    if (text != end) {
        fractionDigits = end - (text + 1);
        const words::Word word = words::LoadWord(text + 1);
        const words::Word inFraction =
            fractionDigits >= 8 ? ~words::Word{0} : (words::Word{1} << (8 * fractionDigits)) - 1;
        if (*text != '.' || fractionDigits > 8 || (words::NonDigitBytes(word) & inFraction) != 0) {
            return ConvertDouble(token);
        }
        if (fractionDigits != 0) {
            mantissa = mantissa * kScales[fractionDigits] +
                       words::EightDigitsValue(word << (8 * (8 - fractionDigits)));
        }
    }
    // At most fifteen digits: the mantissa is exact, and one division rounds it correctly, as
    // the library does.
    const double magnitude = static_cast<double>(mantissa) / kDivisors[fractionDigits];
    return negative ? -magnitude : magnitude;
}

// ConvertInteger, with the same results, for a token followed by kConversionSlack readable bytes:
// an optional minus and up to eight digits are read in place, all at once.
inline std::int32_t ConvertIntegerWithSlack(std::string_view token) {
    const bool negative = !token.empty() && token.front() == '-';
    const auto digits = static_cast<std::ptrdiff_t>(token.size()) - (negative ? 1 : 0);
    const words::Word word = words::LoadWord(token.data() + (negative ? 1 : 0));
    if (digits < 1 || digits > 8 || words::BytesBeforeMark(words::NonDigitBytes(word)) < digits) {
        return ConvertInteger(token);
    }
    // Shifting the bytes after the digits out turns those moved in into leading zeros.
    const auto magnitude =
        static_cast<std::int32_t>(words::EightDigitsValue(word << (8 * (8 - digits))));
    return negative ? -magnitude : magnitude;
}

}  // namespace lumeridan
