#include "links/fsuipc/ReplyWalk.h"

#include <algorithm>
#include <cstring>

namespace lumeridan {

using namespace request_block;

std::uint32_t DestinationTable::Add(std::uint32_t* destination) {
    if (destination == nullptr || count_ == kCapacity) {
        return 0;
    }
    entries_[count_++] = destination;
    return static_cast<std::uint32_t>(count_);
}

std::uint32_t* DestinationTable::Find(std::uint32_t index) const {
    if (index == 0 || index > count_) {
        return nullptr;
    }
    return entries_[index - 1];
}

void WalkReplies(const std::uint8_t* block, std::size_t blockSize,
                 const DestinationTable& destinations) {
    std::size_t position = 0;
    while (position + kTypeBytes <= blockSize) {
        const std::uint8_t* record = block + position;
        const std::uint32_t type = LoadLe32(record);
        const std::size_t headerBytes = type == kReadType    ? kReadHeaderBytes
                                        : type == kWriteType ? kWriteHeaderBytes
                                                             : 0;
        if (headerBytes == 0 || position + headerBytes > blockSize) {
            return;
        }
        const std::uint32_t size = LoadLe32(record + kSizeField);
        // 64-bit sum: a size near 2^32 must not wrap around to a position inside the block.
        const std::uint64_t end = std::uint64_t{position} + headerBytes + size;
        if (end > blockSize) {
            return;
        }
        if (type == kReadType) {
            std::uint32_t* destination = destinations.Find(LoadLe32(record + kDestinationField));
            if (destination != nullptr && size != 0) {
                std::memcpy(destination, record + kReadHeaderBytes,
                            std::min<std::size_t>(size, sizeof *destination));
            }
        }
        position = static_cast<std::size_t>(end);
    }
}

}  // namespace lumeridan
