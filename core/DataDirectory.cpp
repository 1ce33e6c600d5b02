#include "DataDirectory.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lumeridan {

std::optional<std::string> DataDirectoryProblem(const std::string& directory) {
    if (directory.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(directory, error);
    switch (status.type()) {
        case std::filesystem::file_type::directory:
            return std::nullopt;
        case std::filesystem::file_type::not_found:
            return "no such directory: " + directory;
        case std::filesystem::file_type::none:
            return "cannot reach the directory " + directory + ": " + error.message();
        default:
            return "not a directory: " + directory;
    }
}

std::string DataFileProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "not a regular file";
    }
    errno = 0;
    const std::ifstream file(path, std::ios::binary);
    if (!file && errno != 0) {
        return std::generic_category().message(errno);
    }
    return {};
}

}  // namespace lumeridan
