#pragma once

#include <cstddef>
#include <cstdint>

#include "core/loader/Words.h"
#include "core/loader/scan/MarkTypes.h"

namespace lumeridan {

// Where the commas and line feeds of 32 bytes lie, and which of sixteen bytes may belong to a
// number, in plain integer arithmetic for processors without a vector unit the program knows.
struct PortableMarks {
    // The high bits of marks gathered into eight bits, byte i's into bit i: the multiplication
    // adds each byte's bit into the top byte once, with no carries between them.
    static constexpr std::uint32_t GatherHighBits(words::Word marks) {
        return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080) >> 56);
    }

    // The bytes of the chunk equal to value, one bit each.
    static std::uint32_t Equal(const char* chunk, char value) {
        std::uint32_t marks = 0;
        for (std::size_t word = 0; word < kChunkSize / words::kWordSize; ++word) {
            const words::Word bytes = words::LoadWord(chunk + word * words::kWordSize);
            marks |= GatherHighBits(words::BytesEqualTo(bytes, value)) << (word * words::kWordSize);
        }
        return marks;
    }

    static ChunkMarks Chunk(const char* chunk) { return {Equal(chunk, ','), Equal(chunk, '\n')}; }

    // The line feeds alone.
    static std::uint32_t LineFeeds(const char* chunk) { return Equal(chunk, '\n'); }

    static NumberMarks Number(const char* chunk) {
        const words::Word low = words::LoadWord(chunk);
        const words::Word high = words::LoadWord(chunk + words::kWordSize);
        const auto gather = [](words::Word lowMarks, words::Word highMarks) {
            return GatherHighBits(lowMarks) | GatherHighBits(highMarks) << 8;
        };
        const auto digits = [](words::Word word) {
            return ~words::NonDigitBytes(word) & words::kHighBits;
        };
        return {gather(digits(low), digits(high)),
                gather(words::BytesEqualTo(low, '.'), words::BytesEqualTo(high, '.')),
                gather(words::BytesEqualTo(low, '-'), words::BytesEqualTo(high, '-'))};
    }
};

}  // namespace lumeridan
