#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/FlightSample.h"

namespace lumeridan {

// The received records as the dispatch callback sees them. Only the kind, the request identifier,
// the four sample values and the IDENT button are read; the substitutes also fill the size and the
// definition and object identifiers so that their records look like the library's own.
namespace SimConnectRecord {

constexpr std::uint32_t kQuit = 3;        // the simulator is quitting
constexpr std::uint32_t kEvent = 4;       // an event notice
constexpr std::uint32_t kObjectData = 8;  // values of a simulation object

constexpr std::size_t kSizeOffset = 0;
constexpr std::size_t kKindOffset = 8;
constexpr std::size_t kRequestIdOffset = 12;
constexpr std::size_t kObjectIdOffset = 16;
constexpr std::size_t kDefinitionIdOffset = 20;
constexpr std::size_t kSampleOffset = 40;

// The fewest bytes a record needs for each field to be read from it.
constexpr std::size_t kKindEnd = kKindOffset + sizeof(std::uint32_t);
constexpr std::size_t kRequestIdEnd = kRequestIdOffset + sizeof(std::uint32_t);
constexpr std::size_t kSampleEnd = kSampleOffset + 4 * sizeof(double);

// Each read gives nullopt when the record is too short to hold the field.
std::optional<std::uint32_t> Kind(const void* record, std::uint32_t size);
std::optional<std::uint32_t> RequestId(const void* record, std::uint32_t size);
std::optional<FlightSample> Sample(const void* record, std::uint32_t size);
// The IDENT button of an answer to IDENT_REQUEST_ID: a 32-bit integer where the sample would be.
std::optional<bool> Ident(const void* record, std::uint32_t size);

using Bytes = std::vector<std::byte>;

// A record of the given kind with nothing after its kind.
Bytes Make(std::uint32_t kind);
// An object-data record answering requestId with sample.
Bytes MakeSampleData(std::uint32_t requestId, std::uint32_t definitionId, std::uint32_t objectId,
                     const FlightSample& sample);
// An object-data record answering the IDENT request.
Bytes MakeIdentData(bool on);

}  // namespace SimConnectRecord

}  // namespace lumeridan
