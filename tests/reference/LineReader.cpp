#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace lumeridan {

namespace {

// Small enough to stay in the processor's cache between the read and the line splitting.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;
constexpr std::size_t kLongestLine = LineReader::kLineBufferSize - 1;

}  // namespace

std::optional<LineReader> LineReader::Open(ByteSource& source) {
    LineReader reader(source);
    if (!reader.Refill()) {
        return std::nullopt;
    }
    // A UTF-8 byte order mark before the first line is no part of it.
    if (reader.end_ >= 3 && std::memcmp(reader.block_.get(), "\xEF\xBB\xBF", 3) == 0) {
        reader.begin_ = 3;
    }
    return reader;
}

LineReader::LineReader(ByteSource& source) : source_(&source), block_(new char[kBlockSize]) {}

std::optional<std::size_t> LineReader::Refill() {
    begin_ = 0;
    const std::optional<std::size_t> count = source_->Read(block_.get(), kBlockSize);
    end_ = count.value_or(0);
    // Text files hold no NUL bytes as a rule: one look over the whole block spares its lines a
    // second scan each for their length.
    blockHoldsNul_ = std::memchr(block_.get(), '\0', end_) != nullptr;
    return count;
}

std::optional<std::size_t> LineReader::NextLine(LineBuffer& line) {
    std::size_t rawLength = 0;
    std::size_t stored = 0;
    char lastChar = '\0';
    bool endsWithLineFeed = false;
    bool mayHoldNul = false;
    while (!endsWithLineFeed) {
        if (begin_ == end_ && Refill().value_or(0) == 0) {
            if (rawLength == 0) {
                return std::nullopt;
            }
            break;
        }
        mayHoldNul = mayHoldNul || blockHoldsNul_;
        const char* start = block_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t chunk = lineFeed ? static_cast<std::size_t>(lineFeed - start) : available;
        const std::size_t copied = std::min(chunk, kLongestLine - stored);
        std::memcpy(line + stored, start, copied);
        stored += copied;
        if (chunk != 0) {
            lastChar = start[chunk - 1];
        }
        rawLength += chunk;
        begin_ += chunk;
        if (lineFeed) {
            ++begin_;
            endsWithLineFeed = true;
        }
    }
    // A CR LF line end counts as a line feed. When the line was cut, its CR lay beyond the cut.
    if (endsWithLineFeed && lastChar == '\r' && rawLength <= kLongestLine) {
        --stored;
    }
    line[stored] = '\0';
    return mayHoldNul ? std::strlen(line) : stored;
}

}  // namespace lumeridan
