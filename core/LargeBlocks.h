#pragma once

#include <cstddef>

namespace lumeridan {

// Memory for the landmark lists, which can run to tens of megabytes. A large block is placed so
// that the system can back it with large pages where it offers them: a first load then touches a
// few dozen pages instead of thousands. Small blocks come from the ordinary heap.

// Throws std::bad_alloc when no memory is left, as operator new does.
void* AllocateLargeBlock(std::size_t bytes);
// bytes must be what the block was allocated with.
void ReleaseLargeBlock(void* block, std::size_t bytes) noexcept;

// The allocator of a std::vector whose arrays may grow large.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    explicit LargeBlockAllocator(const LargeBlockAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(AllocateLargeBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        ReleaseLargeBlock(block, count * sizeof(T));
    }

    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) { return true; }
};

}  // namespace lumeridan
