#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/ByteSource.h"

namespace lumeridan {

// The loader's earlier line reader, kept as the reference the loader is compared with: it reads
// the bytes in large blocks and copies each line into the caller's fixed line buffer.
class LineReader {
  public:
    static constexpr std::size_t kLineBufferSize = 1024;
    using LineBuffer = char[kLineBufferSize];

    // Nothing when the source cannot be read at all.
    static std::optional<LineReader> Open(ByteSource& source);

    // The next line into line, NUL-terminated, without its line feed and without a carriage
    // return just before it; false at the end of the file. A line longer than the buffer keeps
    // its first kLineBufferSize - 1 characters and the rest of it is skipped. A read error ends
    // the file as its end would. Gives the line's length up to its first NUL byte, which is
    // what strlen would measure, or nothing at the end of the file.
    std::optional<std::size_t> NextLine(LineBuffer& line);

  private:
    explicit LineReader(ByteSource& source);
    std::optional<std::size_t> Refill();

    ByteSource* source_;
    std::unique_ptr<char[]> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool blockHoldsNul_ = false;
};

}  // namespace lumeridan
