#include "links/simconnect/SimConnectRecord.h"

#include <cstring>

#include "links/simconnect/SimConnectCalls.h"

namespace lumeridan {

namespace SimConnectRecord {
namespace {

// Records may sit at any address and the library's layout is little-endian like every target of
// this program, so fields are copied out rather than read through cast pointers.
template <typename T>
std::optional<T> ReadAt(const void* record, std::uint32_t size, std::size_t offset) {
    if (record == nullptr || size < offset + sizeof(T)) {
        return std::nullopt;
    }
    T value;
    std::memcpy(&value, static_cast<const std::byte*>(record) + offset, sizeof(T));
    return value;
}

template <typename T>
void WriteAt(Bytes& record, std::size_t offset, const T& value) {
    std::memcpy(record.data() + offset, &value, sizeof(T));
}

Bytes MakeSized(std::size_t size, std::uint32_t kind) {
    Bytes record(size);
    WriteAt(record, kSizeOffset, static_cast<std::uint32_t>(size));
    WriteAt(record, kKindOffset, kind);
    return record;
}

}  // namespace

std::optional<std::uint32_t> Kind(const void* record, std::uint32_t size) {
    return ReadAt<std::uint32_t>(record, size, kKindOffset);
}

std::optional<std::uint32_t> RequestId(const void* record, std::uint32_t size) {
    return ReadAt<std::uint32_t>(record, size, kRequestIdOffset);
}

std::optional<FlightSample> Sample(const void* record, std::uint32_t size) {
    static_assert(sizeof(FlightSample) == 4 * sizeof(double));
    return ReadAt<FlightSample>(record, size, kSampleOffset);
}

std::optional<bool> Ident(const void* record, std::uint32_t size) {
    const std::optional<std::int32_t> on = ReadAt<std::int32_t>(record, size, kSampleOffset);
    return on ? std::optional<bool>(*on != 0) : std::nullopt;
}

Bytes Make(std::uint32_t kind) {
    return MakeSized(kKindEnd, kind);
}

Bytes MakeSampleData(std::uint32_t requestId, std::uint32_t definitionId, std::uint32_t objectId,
                     const FlightSample& sample) {
    Bytes record = MakeSized(kSampleEnd, kObjectData);
    WriteAt(record, kRequestIdOffset, requestId);
    WriteAt(record, kObjectIdOffset, objectId);
    WriteAt(record, kDefinitionIdOffset, definitionId);
    WriteAt(record, kSampleOffset, sample);
    return record;
}

Bytes MakeIdentData(bool on) {
    Bytes record = MakeSized(kSampleOffset + sizeof(std::int32_t), kObjectData);
    WriteAt(record, kRequestIdOffset, IDENT_REQUEST_ID);
    WriteAt(record, kDefinitionIdOffset, IDENT_DEFINITION_ID);
    WriteAt(record, kSampleOffset, std::int32_t{on ? 1 : 0});
    return record;
}

}  // namespace SimConnectRecord

}  // namespace lumeridan
