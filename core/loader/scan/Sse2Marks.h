#pragma once

#include <immintrin.h>

#include <cstdint>

#include "core/loader/scan/MarkTypes.h"

namespace lumeridan {

// Where the commas and line feeds of 32 bytes lie, with SSE2, and which of sixteen bytes may
// belong to a number. The functions carry their instruction set themselves, so this header builds
// for any x86 target; they run only where the processor has SSE2 (every x86-64 processor).
struct Sse2Marks {
    // The bytes equal to value, one bit each.
    [[gnu::target("sse2")]] static std::uint32_t Equal(__m128i bytes, char value) {
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(value))));
    }

    // The bytes of the 32 at chunk equal to value.
    [[gnu::target("sse2")]] static std::uint32_t Equal(const char* chunk, char value) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16));
        return Equal(low, value) | Equal(high, value) << 16;
    }

    [[gnu::target("sse2")]] static ChunkMarks Chunk(const char* chunk) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16));
        return {Equal(low, ',') | Equal(high, ',') << 16, Equal(low, '\n') | Equal(high, '\n')
                                                                                 << 16};
    }

    // The line feeds alone.
    [[gnu::target("sse2")]] static std::uint32_t LineFeeds(const char* chunk) {
        return Equal(chunk, '\n');
    }

    [[gnu::target("sse2")]] static NumberMarks Number(const char* chunk) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        // The digits become 0 to 9 and every other byte something larger, without sign.
        const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
        return {static_cast<std::uint32_t>(_mm_movemask_epi8(digits)), Equal(bytes, '.'),
                Equal(bytes, '-')};
    }
};

}  // namespace lumeridan
