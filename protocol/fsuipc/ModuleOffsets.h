#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumeridan {

// The module's flat space of numbered byte offsets, 0x0000 to 0xFFFF. Bytes outside it read as
// zero and writes to them are dropped.
class ModuleOffsets {
  public:
    static constexpr std::size_t kSize = 0x10000;

    void Read(std::uint32_t offset, std::uint8_t* destination, std::size_t size) const;
    void Write(std::uint32_t offset, const std::uint8_t* data, std::size_t size);

    std::uint32_t Load32(std::uint32_t offset) const;
    void Store32(std::uint32_t offset, std::uint32_t value);

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace lumeridan
