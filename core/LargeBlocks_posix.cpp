#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "LargeBlocks.h"

namespace lumeridan {

namespace {

// The large page of x86-64 and of most 64-bit ARM systems; elsewhere the hint is only ignored.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    if (bytes < kLargePage) {
        return ::operator new(bytes);
    }
    // Mapped one large page longer, so that an aligned block fits; the ends are given back.
    const std::size_t length = RoundedUp(bytes);
    void* mapped = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* start = static_cast<char*>(mapped);
    const std::size_t head =
        (kLargePage - reinterpret_cast<std::uintptr_t>(start) % kLargePage) % kLargePage;
    if (head != 0) {
        ::munmap(start, head);
    }
    ::munmap(start + head + length, kLargePage - head);
    // Only a hint: a system without large pages, or without this advice, maps small ones.
    ::madvise(start + head, length, MADV_HUGEPAGE);
    return start + head;
}

void ReleaseLargeBlock(void* block, std::size_t bytes) noexcept {
    if (bytes < kLargePage) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, RoundedUp(bytes));
}

}  // namespace lumeridan
