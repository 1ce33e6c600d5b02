#include <new>

#include "LargeBlocks.h"

namespace lumeridan {

// Large pages on Windows need a privilege that a user's program does not hold: the ordinary heap
// serves every block.

void* AllocateLargeBlock(std::size_t bytes) {
    return ::operator new(bytes);
}

void ReleaseLargeBlock(void* block, std::size_t /*bytes*/) noexcept {
    ::operator delete(block);
}

}  // namespace lumeridan
