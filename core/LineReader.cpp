#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Small enough to stay in the processor's cache between the read and the line splitting.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;
constexpr std::size_t kLongestLine = LineReader::kLineBufferSize - 1;

}  // namespace

std::optional<LineReader> LineReader::Open(const std::string& path) {
    // Binary mode: the reader drops the CR of a CR LF line end itself, the same on every platform.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    LineReader reader(file);
    if (!reader.Refill() && std::ferror(file)) {
        return std::nullopt;
    }
    return reader;
}

LineReader::LineReader(std::FILE* file) : file_(file), block_(new char[kBlockSize]) {
    // The blocks are read straight into block_; a second buffer inside the stream would only
    // add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
}

bool LineReader::Refill() {
    begin_ = 0;
    end_ = std::fread(block_.get(), 1, kBlockSize, file_.get());
    // Text files hold no NUL bytes as a rule: one look over the whole block spares its lines a
    // second scan each for their length.
    blockHoldsNul_ = std::memchr(block_.get(), '\0', end_) != nullptr;
    return end_ != 0;
}

std::optional<std::size_t> LineReader::NextLine(LineBuffer& line) {
    std::size_t rawLength = 0;
    std::size_t stored = 0;
    char lastChar = '\0';
    bool endsWithLineFeed = false;
    bool mayHoldNul = false;
    while (!endsWithLineFeed) {
        if (begin_ == end_ && !Refill()) {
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
