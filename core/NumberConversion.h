#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Words.h"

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

// The whole part of the number a token converts to, read from its first characters, as a code:
// the value of ConvertDouble(token) lies between magnitude and magnitude + 1 when the code is
// magnitude, and between -(magnitude + 1) and -magnitude when it is kWholePartsOfASign +
// magnitude. -1 when the token does not show it: known only for the common shape, an optional
// minus, one to three digits, and a point and fewer than eight digits or nothing, then anything
// but an exponent (or a hexadecimal x). The token must be followed by kConversionSlack readable
// bytes.
constexpr int kWholePartsOfASign = 1000;

inline int ReadWholePartWithSlack(std::string_view token) {
    const char* const text = token.data();
    const auto length = static_cast<std::ptrdiff_t>(token.size());
    const words::Word word = words::LoadWord(text);
    const int negative = (word & 0xFF) == '-' ? 1 : 0;
    const words::Word rest = word >> (8 * negative);
    const auto digits = static_cast<int>(std::min<std::ptrdiff_t>(
        words::BytesBeforeMark(words::NonDigitBytes(rest)), length - negative));
    if (digits <= 0 || digits > 3) {
        return -1;
    }
    // Only an exponent right after the digits, or a hexadecimal number's x, could move the value
    // out.
    const char* next = text + negative + digits;
    if (next - text != length) {
        if (*next == '.') {
            next += 1 + words::BytesBeforeMark(words::NonDigitBytes(words::LoadWord(next + 1)));
            if (next - text == negative + digits + 1 + 8) {
                return -1;
            }
        } else if ((*next | 0x20) == 'x') {
            return -1;
        }
        if (next - text < length && (*next | 0x20) == 'e') {
            return -1;
        }
    }
    // The digits moved to the top three bytes, the first one lowest; missing ones read as zeros.
    const words::Word values = ((rest ^ (words::kEveryByte * '0')) << (8 * (8 - digits))) >> 40;
    const auto magnitude = static_cast<int>((values & 0xFF) * 100 + ((values >> 8) & 0xFF) * 10 +
                                            ((values >> 16) & 0xFF));
    return negative * kWholePartsOfASign + magnitude;
}
