#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Splits a file into lines for the loader. The file is read in large blocks (no library call per
// line) and each line is copied into the caller's fixed line buffer.
class LineReader {
  public:
    static constexpr std::size_t kLineBufferSize = 1024;
    using LineBuffer = char[kLineBufferSize];

    // Opens path for reading. Nothing when it cannot be opened, or when it opens but cannot be
    // read at all (a directory, for one): to the loader both are a file it cannot open.
    static std::optional<LineReader> Open(const std::string& path);

    // The next line into line, NUL-terminated, without its line feed and without a carriage
    // return just before it; false at the end of the file. A line longer than the buffer keeps
    // its first kLineBufferSize - 1 characters and the rest of it is skipped. A read error ends
    // the file as its end would. Gives the line's length up to its first NUL byte, which is
    // what strlen would measure, or nothing at the end of the file.
    std::optional<std::size_t> NextLine(LineBuffer& line);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    explicit LineReader(std::FILE* file);
    bool Refill();

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<char[]> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool blockHoldsNul_ = false;
};
