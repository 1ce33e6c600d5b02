#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumeridan {

// Eight bytes at a time in plain integer arithmetic: the same code on every processor. The byte
// at the lowest address is always the word's lowest byte.
namespace words {

using Word = std::uint64_t;
constexpr std::size_t kWordSize = sizeof(Word);
constexpr Word kEveryByte = ~Word{0} / 0xFF;
constexpr Word kHighBits = kEveryByte * 0x80;

constexpr Word ReverseBytes(Word word) {
    Word reversed = 0;
    for (std::size_t byte = 0; byte < kWordSize; ++byte) {
        reversed = (reversed << 8) | (word & 0xFF);
        word >>= 8;
    }
    return reversed;
}

inline Word LoadWord(const char* text) {
    Word word;
    std::memcpy(&word, text, kWordSize);
    return std::endian::native == std::endian::little ? word : ReverseBytes(word);
}

// The high bit of each byte of word that is below limit (at most 0x80), and no other bit. Exact
// for every byte: the shorter (word - 0x01..) forms can also mark the byte above a marked one.
constexpr Word BytesBelow(Word word, unsigned limit) {
    constexpr Word kLowSeven = kEveryByte * 0x7F;
    return ~(((word & kLowSeven) + kEveryByte * (0x80 - limit)) | word) & kHighBits;
}

constexpr Word BytesEqualTo(Word word, char value) {
    return BytesBelow(word ^ (kEveryByte * static_cast<unsigned char>(value)), 1);
}

// How many bytes of word, from the lowest, come before the first marked one (8 when none is).
constexpr int BytesBeforeMark(Word marks) {
    return std::countr_zero(marks) / 8;
}

// ---- Decimal digits

// The high bit of each byte of word that is not a decimal digit.
constexpr Word NonDigitBytes(Word word) {
    return ~BytesBelow(word ^ (kEveryByte * '0'), 10) & kHighBits;
}

// The value of the eight digits of word, the first (the most significant) in its lowest byte:
// pairs, then fours, then all eight, one multiplication each.
constexpr std::uint64_t EightDigitsValue(Word word) {
    word = ((word & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return ((word & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
}

}  // namespace words

}  // namespace lumeridan
