#include "protocol/fsuipc/ModuleOffsets.h"

#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

void ModuleOffsets::Read(std::uint32_t offset, std::uint8_t* destination, std::size_t size) const {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t at = std::size_t{offset} + i;
        destination[i] = at < kSize ? bytes_[at] : 0;
    }
}

void ModuleOffsets::Write(std::uint32_t offset, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t at = std::size_t{offset} + i;
        if (at < kSize) {
            bytes_[at] = data[i];
        }
    }
}

std::uint32_t ModuleOffsets::Load32(std::uint32_t offset) const {
    std::uint8_t bytes[4];
    Read(offset, bytes, sizeof bytes);
    return request_block::LoadLe32(bytes);
}

void ModuleOffsets::Store32(std::uint32_t offset, std::uint32_t value) {
    std::uint8_t bytes[4];
    request_block::StoreLe32(bytes, value);
    Write(offset, bytes, sizeof bytes);
}

}  // namespace lumeridan
