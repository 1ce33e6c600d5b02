#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeridan {

// What the loader's byte marking hands back, whichever way the build marks bytes
// (scan/sse2/ChunkMarks.h or scan/portable/ChunkMarks.h, chosen in core/CMakeLists.txt).

constexpr std::size_t kChunkSize = 32;        // the bytes MarkChunk and MarkLineFeeds look at
constexpr std::size_t kNumberChunkSize = 16;  // the bytes MarkNumberChunk looks at

struct ChunkMarks {
    std::uint32_t commas;     // bit i set: byte i is a comma
    std::uint32_t lineFeeds;  // bit i set: byte i is a line feed
};

// Which bytes may belong to a plain decimal number.
struct NumberMarks {
    std::uint32_t digits;
    std::uint32_t points;
    std::uint32_t minuses;
};

}  // namespace lumeridan
