#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/fsuipc/ModuleOffsets.h"

namespace lumeridan {

// One record of a request block as the module sees it.
struct RequestRecord {
    std::uint32_t type = 0;  // request_block::kReadType or kWriteType
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::size_t dataPosition = 0;  // where its reply space or data starts in the block
};

// The records up to the terminator. A record of unknown type, or one that would reach past the
// block's end, ends the list: a module never serves bytes outside the block.
std::vector<RequestRecord> ParseRequestBlock(const std::uint8_t* block, std::size_t blockSize);

// Fills each read's reply space from offsets and stores each write's data there, in block order.
void ApplyRequestRecords(std::uint8_t* block, const std::vector<RequestRecord>& records,
                         ModuleOffsets& offsets);

}  // namespace lumeridan
