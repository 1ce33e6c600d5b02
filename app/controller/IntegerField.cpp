#include "app/controller/IntegerField.h"

#include <algorithm>
#include <limits>

namespace lumeridan {

namespace {

constexpr std::size_t kMaxFieldChars = 63;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

ParsedInteger ParseIntegerField(std::string_view text) {
    text = text.substr(0, kMaxFieldChars);
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size() || !IsDigit(text[at])) {
        return {};
    }
    // The magnitude is capped just past the widest 32-bit value, so it never overflows however
    // many digits follow.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = std::min(kCap, magnitude * 10 + (text[at] - '0'));
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return {IntegerReading::TooLarge, 0};
    }
    return {IntegerReading::Number, static_cast<std::int32_t>(value)};
}

IntegerFieldCheck CheckIntegerField(std::string_view text, std::int32_t minimum,
                                    std::int32_t maximum) {
    const ParsedInteger parsed = ParseIntegerField(text);
    if (parsed.reading == IntegerReading::NotANumber) {
        return {false, 0, "Enter an integer."};
    }
    if (parsed.reading == IntegerReading::TooLarge || parsed.value < minimum ||
        parsed.value > maximum) {
        return {false, 0,
                "Enter an integer between " + std::to_string(minimum) + " and " +
                    std::to_string(maximum) + "."};
    }
    return {true, parsed.value, {}};
}

}  // namespace lumeridan
