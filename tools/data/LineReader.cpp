#include "tools/data/LineReader.h"

#include <algorithm>
#include <cstring>

namespace lumeridan {

namespace {

// Small enough to stay in the processor's cache between the read and the parsing.
constexpr std::size_t kBlockSize = std::size_t{1} << 17;

}  // namespace

LineReader::LineReader(ByteSource& source, bool findNul)
    : source_(source),
      capacity_(static_cast<std::size_t>(
          std::clamp<std::uint64_t>(source.SizeHint() + 1, 4096, 2 * kBlockSize))),
      findNul_(findNul) {
    buffer_.reset(new char[capacity_]);
}

// Moves the unfinished line to the front and reads a block after it; false at the end or when
// the read failed.
bool LineReader::Refill() {
    if (atEnd_) {
        return false;
    }
    if (begin_ != 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // The buffer grows only for a long line, so that small inputs take little memory.
    if (capacity_ - end_ < std::min(kBlockSize, capacity_ / 2)) {
        const std::size_t capacity = std::min(2 * capacity_, kLongestInputLine + 2 * kBlockSize);
        std::unique_ptr<char[]> grown(new char[capacity]);
        std::memcpy(grown.get(), buffer_.get(), end_);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    const std::optional<std::size_t> count = source_.Read(buffer_.get() + end_, capacity_ - end_);
    if (!count) {
        problem_ = "the file could not be read";
        problemLine_ = lineNumber_ + 1;
        atEnd_ = true;
        return false;
    }
    if (*count == 0) {
        atEnd_ = true;
        return false;
    }
    if (findNul_ && std::memchr(buffer_.get() + end_, '\0', *count) != nullptr) {
        return StopBeforeNul(*count);
    }
    end_ += *count;
    bytesRead_ += *count;
    return true;
}

// The whole lines before the line of the NUL are still given; the reading ends where it begins.
bool LineReader::StopBeforeNul(std::size_t count) {
    const char* block = buffer_.get() + end_;
    const char* nul = static_cast<const char*>(std::memchr(block, '\0', count));
    const char* lineStart = nul;
    while (lineStart > buffer_.get() + begin_ && lineStart[-1] != '\n') {
        --lineStart;
    }
    std::uint64_t line = lineNumber_ + 1;
    for (const char* at = buffer_.get() + begin_; at < lineStart; ++at) {
        line += *at == '\n' ? 1 : 0;
    }
    nulLine_ = line;
    atEnd_ = true;
    const std::size_t kept = static_cast<std::size_t>(lineStart - buffer_.get());
    if (kept <= end_) {
        end_ = kept;
        return false;
    }
    bytesRead_ += kept - end_;
    end_ = kept;
    return true;
}

bool LineReader::Next(std::string_view& line) {
    if (!problem_.empty()) {
        return false;
    }
    std::size_t searched = begin_;
    while (true) {
        const char* from = buffer_.get() + searched;
        const void* feed = std::memchr(from, '\n', end_ - searched);
        if (feed != nullptr) {
            const char* lineEnd = static_cast<const char*>(feed);
            const char* lineBegin = buffer_.get() + begin_;
            begin_ = static_cast<std::size_t>(lineEnd + 1 - buffer_.get());
            if (lineEnd != lineBegin && lineEnd[-1] == '\r') {
                --lineEnd;
            }
            line = std::string_view(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin));
            break;
        }
        const std::size_t pending = end_ - begin_;
        if (pending > kLongestInputLine) {
            problem_ = "longer than " + std::to_string(kLongestInputLine) +
                       " bytes (not a text file of this kind?)";
            problemLine_ = lineNumber_ + 1;
            return false;
        }
        if (!Refill()) {
            if (!problem_.empty()) {
                return false;
            }
            if (begin_ == end_) {
                if (nulLine_ != 0) {
                    problem_ = "NUL byte (a binary file?)";
                    problemLine_ = nulLine_;
                }
                return false;
            }
            // The last line, without a line end.
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            begin_ = end_;
            unended_ = true;
            break;
        }
        // Refill moved the unfinished line to the front; what it held has been searched.
        searched = pending;
    }
    ++lineNumber_;
    if (!started_) {
        started_ = true;
        if (line.substr(0, 3) == "\xEF\xBB\xBF") {
            line.remove_prefix(3);
        }
    }
    return true;
}

}  // namespace lumeridan
