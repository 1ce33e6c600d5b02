#pragma once

// The tab finder, once for each way of marking bytes (core/loader/scan/*Marks.h): each way is
// instantiated where its instruction set is switched on, so that the marking is inlined into it
// (see tools/data/TabScan_x86.cpp).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/loader/scan/MarkTypes.h"

namespace lumeridan {

namespace tab_finding {

// Adds the tabs marked in the chunk at offset to tabs until there are limit; the new count.
inline std::size_t Collect(std::uint32_t marks, std::size_t offset, std::size_t limit,
                           std::size_t* tabs, std::size_t found) {
    for (; marks != 0 && found < limit; marks &= marks - 1) {
        tabs[found++] = offset + static_cast<std::size_t>(std::countr_zero(marks));
    }
    return found;
}

template <typename Marks>
inline std::size_t FindTabsMarkedBy(std::string_view line, std::size_t from, std::size_t limit,
                                    std::size_t* tabs) {
    std::size_t found = 0;
    if (line.size() < kChunkSize) {
        // A line shorter than a chunk, from a copy: it may end where readable memory does.
        char copy[kChunkSize] = {};
        std::memcpy(copy, line.data(), line.size());
        return Collect(Marks::Equal(copy, '\t') >> from, from, limit, tabs, found);
    }
    std::size_t offset = from;
    for (; offset + kChunkSize <= line.size(); offset += kChunkSize) {
        found = Collect(Marks::Equal(line.data() + offset, '\t'), offset, limit, tabs, found);
        if (found == limit) {
            return found;
        }
    }
    if (offset >= line.size()) {
        return found;
    }
    // The last bytes, fewer than a chunk: the chunk that ends with the line, less the bytes
    // looked at already.
    const std::size_t lastChunk = line.size() - kChunkSize;
    const std::uint32_t marks = Marks::Equal(line.data() + lastChunk, '\t') >> (offset - lastChunk);
    return Collect(marks, offset, limit, tabs, found);
}

}  // namespace tab_finding

}  // namespace lumeridan
