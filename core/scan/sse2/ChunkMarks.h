#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

// Where the commas and line feeds of sixteen bytes lie, with SSE2 (every x86-64 processor has it).

constexpr std::size_t kChunkSize = 16;

struct ChunkMarks {
    std::uint32_t commas;     // bit i set: byte i is a comma
    std::uint32_t lineFeeds;  // bit i set: byte i is a line feed
};

inline ChunkMarks MarkChunk(const char* chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    const auto mark = [&](char value) {
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(value))));
    };
    return {mark(','), mark('\n')};
}
