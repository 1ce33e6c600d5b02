#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lumeridan {

// Why path cannot be read as an input, or nothing. Only a regular file is read: a FIFO would
// wait for a writer for ever, and a directory is no text at all.
std::optional<std::string> UnreadableReason(const std::string& path);

// "path:line", the way every problem of a line is told; path alone for line 0 (the whole file).
std::string FileLine(const std::string& path, std::uint64_t line);

// Whether two names lead to one file: the same file when both exist, else the same path.
bool SameFile(const std::string& one, const std::string& other);

// Why an existing output may not be replaced, or nothing: only a regular file is, and only when
// replacing was asked for.
std::optional<std::string> UnreplaceableReason(const std::string& path, bool force);

// Files written under temporary names beside their targets and put in place only when every one
// of them was written whole: a failed run leaves every old file as it was.
class ReplacedFiles {
  public:
    ReplacedFiles() = default;
    ReplacedFiles(const ReplacedFiles&) = delete;
    ReplacedFiles& operator=(const ReplacedFiles&) = delete;
    // Removes the temporary files that were not put in place.
    ~ReplacedFiles();

    // Writes target's new content under a temporary name; "TARGET: cannot be written: why" when
    // that failed.
    std::optional<std::string> Write(const std::string& target,
                                     const std::function<void(std::ostream&)>& writer);
    // Puts every file written in place; "TARGET: cannot be replaced: why" when one could not be.
    std::optional<std::string> Commit();

  private:
    std::vector<std::pair<std::string, std::string>> written_;  // temporary, target
};

}  // namespace lumeridan
