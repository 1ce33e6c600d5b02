#include <windows.h>

#include <cstdlib>
#include <optional>

#include "app/install/DataSearch.h"
#include "app/platform/win32/WideText.h"

namespace lumeridan {

namespace {

// The narrow form the C library opens files with, or "" when a character has none.
std::string NarrowPath(const std::wstring& path) {
    return NarrowToAnsiPath(path).value_or("");
}

}  // namespace

std::string UserDataDirectoryFrom(const char* /*xdgDataHome*/, const char* appData) {
    if (appData == nullptr || appData[0] == '\0') {
        return "";
    }
    return std::string(appData) + "\\Lumeridan";
}

std::string ProgramDataDirectoryFrom(const std::filesystem::path& executable) {
    if (executable.empty()) {
        return "";
    }
    return NarrowPath((executable.parent_path() / L"data").wstring());
}

std::string UserDataDirectory() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr) {
        return "";
    }
    const std::string narrow = NarrowPath(appData);
    return UserDataDirectoryFrom(nullptr, narrow.c_str());
}

std::filesystem::path ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace lumeridan
