#pragma once

#include <immintrin.h>

#include <cstdint>

#include "core/loader/scan/MarkTypes.h"
#include "core/loader/scan/Sse2Marks.h"

namespace lumeridan {

// Where the commas and line feeds of 32 bytes lie, with one AVX2 instruction each. Only these
// functions and the loader's AVX2 entry carry the instruction set: the rest of the program runs
// on processors without it.
struct Avx2Marks {
    [[gnu::target("avx2")]] static std::uint32_t Equal(__m256i bytes, char value) {
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(value))));
    }

    // The bytes of the 32 at chunk equal to value.
    [[gnu::target("avx2")]] static std::uint32_t Equal(const char* chunk, char value) {
        return Equal(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk)), value);
    }

    [[gnu::target("avx2")]] static ChunkMarks Chunk(const char* chunk) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
        return {Equal(bytes, ','), Equal(bytes, '\n')};
    }

    // The line feeds alone.
    [[gnu::target("avx2")]] static std::uint32_t LineFeeds(const char* chunk) {
        return Equal(chunk, '\n');
    }

    // Sixteen bytes: the 128-bit instructions, which AVX2 processors run in their VEX form.
    [[gnu::target("avx2")]] static NumberMarks Number(const char* chunk) {
        return Sse2Marks::Number(chunk);
    }
};

}  // namespace lumeridan
