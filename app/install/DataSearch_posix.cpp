#include <cstdlib>
#include <system_error>

#include "app/install/DataSearch.h"

namespace lumeridan {

std::string UserDataDirectoryFrom(const char* xdgDataHome, const char* home) {
    // Relative values are invalid for the variable and are ignored, as the base directory rules
    // ask.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return (std::filesystem::path(xdgDataHome) / "lumeridan").string();
    }
    if (home != nullptr && home[0] != '\0') {
        return (std::filesystem::path(home) / ".local/share/lumeridan").string();
    }
    return "";
}

std::string ProgramDataDirectoryFrom(const std::filesystem::path& executable) {
    if (executable.empty()) {
        return "";
    }
    return (executable.parent_path() / "../share/lumeridan/data").lexically_normal().string();
}

std::string UserDataDirectory() {
    return UserDataDirectoryFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace lumeridan
