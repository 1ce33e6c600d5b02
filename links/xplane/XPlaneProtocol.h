#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumeridan {

// X-Plane's UDP data interface, the part that subscribes to datarefs (RREF). Every integer and
// float on the wire is little-endian, whatever the host's byte order.
//
// A subscription: "RREF", NUL, int32 frequency (per second; 0 ends it), int32 index of our own
// choosing, the dataref path NUL-padded to 400 bytes: 413 bytes in all.
// An answer: "RREF", one byte, then N records of int32 index and float32 value.

inline constexpr std::size_t kSubscriptionSize = 413;
inline constexpr std::size_t kDatarefPathFieldSize = 400;
inline constexpr std::size_t kValuesHeaderSize = 5;
inline constexpr std::size_t kValueRecordSize = 8;
// More records than any answer to our four subscriptions can hold; a bound, so that a flood of
// one huge datagram is refused by its size.
inline constexpr std::size_t kMaxValueRecords = 64;

struct Subscription {
    std::int32_t frequency = 0;
    std::int32_t index = 0;
    std::string path;  // at most kDatarefPathFieldSize - 1 characters, so that a NUL ends it

    bool operator==(const Subscription&) const = default;
};

struct IndexedValue {
    std::int32_t index = 0;
    float value = 0.0f;

    bool operator==(const IndexedValue&) const = default;
};

std::array<std::uint8_t, kSubscriptionSize> EncodeSubscription(const Subscription& subscription);

// Nothing unless bytes are exactly one subscription with a NUL-terminated path.
std::optional<Subscription> DecodeSubscription(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeValues(std::span<const IndexedValue> values);

enum class ValuesProblem { None, WrongHeader, WrongSize };

struct DecodedValues {
    ValuesProblem problem = ValuesProblem::None;
    std::vector<IndexedValue> values;  // empty unless problem is None
};

// Reads an answer: "RREF", any one byte, then 1 to kMaxValueRecords whole records.
DecodedValues DecodeValues(std::span<const std::uint8_t> bytes);

}  // namespace lumeridan
