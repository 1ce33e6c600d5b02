#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ByteSource.h"

namespace lumeridan {

// The lines of an input, read a block at a time so that a file of any size is read in bounded
// memory. A UTF-8 byte order mark at the start and the CR of a CR LF line end are not part of
// any line. A NUL byte, a line longer than kLongestInputLine or a failed read ends the reading
// with a problem instead: none of the inputs holds them, and each means the file is not what it
// seems; the whole lines before it are still given.
class LineReader {
  public:
    static constexpr std::size_t kLongestInputLine = std::size_t{1} << 20;

    // findNul false: NUL bytes are not looked for (a pass over the data saved where whoever
    // takes the lines copes with them).
    explicit LineReader(ByteSource& source, bool findNul = true);

    // The next line into line: true, or false at the end or on a problem (Problem() tells).
    bool Next(std::string_view& line);

    // The number of the line Next gave last, from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }
    // Why the reading ended early; empty at a plain end.
    const std::string& Problem() const { return problem_; }
    // The line the problem is on.
    std::uint64_t ProblemLine() const { return problemLine_; }
    // Whether the last line had no line end (a file cut short often ends so).
    bool LastLineUnended() const { return unended_; }
    std::uint64_t BytesRead() const { return bytesRead_; }
    std::uint64_t SizeHint() const { return source_.SizeHint(); }

  private:
    bool Refill();
    bool StopBeforeNul(std::size_t count);

    ByteSource& source_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool findNul_;
    bool atEnd_ = false;
    bool started_ = false;
    bool unended_ = false;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t nulLine_ = 0;
    std::string problem_;
    std::uint64_t problemLine_ = 0;
};

}  // namespace lumeridan
