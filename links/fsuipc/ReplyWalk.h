#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

// The 4-byte variables that queued reads reply into. A read record carries an index into this
// table (from 1; 0 means "no destination") instead of an address, so whatever a module leaves in
// the block can only name variables the client registered itself.
class DestinationTable {
  public:
    // The most reads one block can hold.
    static constexpr std::size_t kCapacity =
        (request_block::kUsableBytes - request_block::kTypeBytes) /
        (request_block::kReadHeaderBytes + request_block::kReadReplyBytes);

    // The index to store in the record; 0 for a null destination (or, never in practice, when
    // the table is full), which the walk serves with no copy.
    std::uint32_t Add(std::uint32_t* destination);
    // The registered variable of index, or nullptr for 0 and for indexes never handed out.
    std::uint32_t* Find(std::uint32_t index) const;
    void Clear() { count_ = 0; }

  private:
    std::array<std::uint32_t*, kCapacity> entries_{};
    std::size_t count_ = 0;
};

// Copies each read record's reply to its destination, walking the block as the module left it,
// up to the terminator or the first record of an unknown type. A record that would reach past the
// block's end ends the walk, and a reply longer than its 4-byte destination is cut to 4 bytes.
void WalkReplies(const std::uint8_t* block, std::size_t blockSize,
                 const DestinationTable& destinations);

}  // namespace lumeridan
