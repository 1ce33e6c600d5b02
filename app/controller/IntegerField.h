#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumeridan {

// How the text of a number box reads as an integer.
enum class IntegerReading {
    Number,      // value holds it
    NotANumber,  // the text does not begin with a number
    TooLarge,    // a number that does not fit 32 signed bits
};

struct ParsedInteger {
    IntegerReading reading = IntegerReading::NotANumber;
    std::int32_t value = 0;
};

// Reads at most the first 63 characters: leading blanks, an optional sign, then decimal digits up
// to the first character that cannot continue the number. What follows is not looked at, so
// "12abc" reads as 12.
ParsedInteger ParseIntegerField(std::string_view text);

// The outcome of saving one number box with its bounds (inclusive).
struct IntegerFieldCheck {
    bool accepted = false;
    std::int32_t value = 0;
    std::string message;  // why it was refused
};

// "Enter an integer." when the text is no number; "Enter an integer between <minimum> and
// <maximum>." when the number lies outside the bounds, including numbers too large for 32 bits.
IntegerFieldCheck CheckIntegerField(std::string_view text, std::int32_t minimum,
                                    std::int32_t maximum);

}  // namespace lumeridan
