#pragma once

#include <cstdint>

namespace lumeridan {

// The places in the module's offset space that the client, the link and the module stand-ins
// agree on.
namespace fsuipc_offset {

// The aircraft's position: latitude and longitude as signed 64-bit values (low word first),
// altitude in whole metres, heading where 2^32 is the full circle.
inline constexpr std::uint32_t kLatitudeLow = 0x560;
inline constexpr std::uint32_t kLatitudeHigh = 0x564;
inline constexpr std::uint32_t kLongitudeLow = 0x568;
inline constexpr std::uint32_t kLongitudeHigh = 0x56C;
inline constexpr std::uint32_t kAltitude = 0x574;
inline constexpr std::uint32_t kHeading = 0x580;
// One past the last byte of the position.
inline constexpr std::uint32_t kPositionEnd = 0x584;

// The version handshake: the module's two version words and the client's own version, whose two
// bytes land on the upper half of the second word.
inline constexpr std::uint32_t kVersionWord1 = 0x3304;
inline constexpr std::uint32_t kVersionWord2 = 0x3308;
inline constexpr std::uint32_t kClientVersion = 0x330A;

// A text to show in the simulator, and for how many seconds.
inline constexpr std::uint32_t kMessageText = 0x3380;
inline constexpr std::uint32_t kMessageTime = 0x32FA;

}  // namespace fsuipc_offset

}  // namespace lumeridan
