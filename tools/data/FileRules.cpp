#include "tools/data/FileRules.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "tools/data/FilePlatform.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

// The system's word for the last failure, after what failed; "" when it left none.
std::string SystemReason(int error) {
    return error == 0 ? std::string() : ": " + std::generic_category().message(error);
}

}  // namespace

std::optional<std::string> UnreadableReason(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        return std::string("no such file");
    }
    if (fs::is_directory(status)) {
        return std::string("is a directory");
    }
    if (!fs::is_regular_file(status)) {
        return std::string("not a regular file (a FIFO or a device?); give the file itself");
    }
    return std::nullopt;
}

std::string FileLine(const std::string& path, std::uint64_t line) {
    return line == 0 ? path : path + ":" + std::to_string(line);
}

bool SameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    if (fs::exists(one, error) && fs::exists(other, error)) {
        return fs::equivalent(one, other, error);
    }
    return fs::weakly_canonical(fs::absolute(one, error), error) ==
           fs::weakly_canonical(fs::absolute(other, error), error);
}

std::optional<std::string> UnreplaceableReason(const std::string& path, bool force) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        return std::nullopt;
    }
    if (!fs::is_regular_file(fs::status(path, error))) {
        return std::string("exists and is not a regular file; give a file name");
    }
    if (!force) {
        return std::string("exists; give --force to replace it");
    }
    return std::nullopt;
}

ReplacedFiles::~ReplacedFiles() {
    for (const auto& [temporary, target] : written_) {
        std::error_code error;
        fs::remove(temporary, error);
    }
}

std::optional<std::string> ReplacedFiles::Write(const std::string& target,
                                                const std::function<void(std::ostream&)>& writer) {
    static std::random_device random;
    const std::string temporary = target + ".tmp-" + std::to_string(random());
    errno = 0;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (file) {
        written_.emplace_back(temporary, target);
        writer(file);
        file.close();
    }
    if (!file) {
        return target + ": cannot be written" + SystemReason(errno);
    }
    return std::nullopt;
}

std::optional<std::string> ReplacedFiles::Commit() {
    while (!written_.empty()) {
        const auto& [temporary, target] = written_.front();
        errno = 0;
        if (!MoveFileOver(temporary, target)) {
            return target + ": cannot be replaced" + SystemReason(errno);
        }
        written_.erase(written_.begin());
    }
    return std::nullopt;
}

}  // namespace lumeridan
