#include "links/xplane/XPlaneProtocol.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lumeridan {

namespace {

constexpr std::array<std::uint8_t, 4> kRref = {'R', 'R', 'E', 'F'};

void PutInt32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
        at[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
    }
}

std::int32_t GetInt32(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    for (int byte = 0; byte < 4; ++byte) {
        bits |= static_cast<std::uint32_t>(at[byte]) << (8 * byte);
    }
    return static_cast<std::int32_t>(bits);
}

bool StartsWithRref(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kRref.size() && std::equal(kRref.begin(), kRref.end(), bytes.begin());
}

}  // namespace

std::array<std::uint8_t, kSubscriptionSize> EncodeSubscription(const Subscription& subscription) {
    std::array<std::uint8_t, kSubscriptionSize> bytes{};
    std::copy(kRref.begin(), kRref.end(), bytes.begin());
    PutInt32(&bytes[5], subscription.frequency);
    PutInt32(&bytes[9], subscription.index);
    const std::size_t length = std::min(subscription.path.size(), kDatarefPathFieldSize - 1);
    std::memcpy(&bytes[13], subscription.path.data(), length);
    return bytes;
}

std::optional<Subscription> DecodeSubscription(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kSubscriptionSize || !StartsWithRref(bytes) || bytes[4] != 0) {
        return std::nullopt;
    }
    const auto path = bytes.subspan(13);
    const auto end = std::find(path.begin(), path.end(), std::uint8_t{0});
    if (end == path.end()) {
        return std::nullopt;
    }
    return Subscription{GetInt32(&bytes[5]), GetInt32(&bytes[9]), std::string(path.begin(), end)};
}

std::vector<std::uint8_t> EncodeValues(std::span<const IndexedValue> values) {
    std::vector<std::uint8_t> bytes(kValuesHeaderSize + values.size() * kValueRecordSize);
    std::copy(kRref.begin(), kRref.end(), bytes.begin());
    std::uint8_t* record = bytes.data() + kValuesHeaderSize;
    for (const IndexedValue& value : values) {
        PutInt32(record, value.index);
        PutInt32(record + 4, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value.value)));
        record += kValueRecordSize;
    }
    return bytes;
}

DecodedValues DecodeValues(std::span<const std::uint8_t> bytes) {
    if (!StartsWithRref(bytes)) {
        return {ValuesProblem::WrongHeader, {}};
    }
    const std::size_t recordBytes = bytes.size() - std::min(bytes.size(), kValuesHeaderSize);
    const std::size_t records = recordBytes / kValueRecordSize;
    if (bytes.size() < kValuesHeaderSize || recordBytes % kValueRecordSize != 0 || records == 0 ||
        records > kMaxValueRecords) {
        return {ValuesProblem::WrongSize, {}};
    }
    DecodedValues decoded;
    for (const std::uint8_t* record = bytes.data() + kValuesHeaderSize;
         record < bytes.data() + bytes.size(); record += kValueRecordSize) {
        const auto bits = static_cast<std::uint32_t>(GetInt32(record + 4));
        decoded.values.push_back({GetInt32(record), std::bit_cast<float>(bits)});
    }
    return decoded;
}

}  // namespace lumeridan
