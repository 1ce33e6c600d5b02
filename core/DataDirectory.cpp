#include "DataDirectory.h"

#include <filesystem>
#include <system_error>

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
