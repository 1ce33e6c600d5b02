#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeridan {

// Layout of the shared request block: records packed from the first byte, each starting with a
// 32-bit type, all numbers little-endian, a 32-bit zero after the last record.
namespace request_block {

inline constexpr std::uint32_t kBlockSize = 0x8000;
// Records and terminator end at or before this byte; the last 256 bytes are never used.
inline constexpr std::uint32_t kUsableBytes = 0x7F00;

inline constexpr std::uint32_t kTerminatorType = 0;
inline constexpr std::uint32_t kReadType = 1;
inline constexpr std::uint32_t kWriteType = 2;

inline constexpr std::uint32_t kTypeBytes = 4;
inline constexpr std::uint32_t kReadHeaderBytes = 16;   // type, offset, size, destination
inline constexpr std::uint32_t kWriteHeaderBytes = 12;  // type, offset, size
inline constexpr std::uint32_t kReadReplyBytes = 4;     // every read of the client is 4 bytes

inline constexpr std::size_t kOffsetField = 4;
inline constexpr std::size_t kSizeField = 8;
inline constexpr std::size_t kDestinationField = 12;

inline std::uint32_t LoadLe32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void StoreLe32(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value >> 16);
    bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace request_block

}  // namespace lumeridan
