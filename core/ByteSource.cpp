#include "ByteSource.h"

#include <algorithm>

namespace lumeridan {

std::optional<std::size_t> MemoryByteSource::Read(char* buffer, std::size_t capacity) {
    const std::size_t count = std::min(capacity, rest_.size());
    rest_.copy(buffer, count);
    rest_.remove_prefix(count);
    return count;
}

}  // namespace lumeridan
