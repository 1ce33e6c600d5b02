#include <io.h>
#include <windows.h>

#include <filesystem>

#include "tools/data/FilePlatform.h"

namespace lumeridan {

bool MoveFileOver(const std::string& from, const std::string& to) {
    // The narrow names are in the ANSI code page, as the programs open them.
    const std::wstring wideFrom = std::filesystem::path(from).wstring();
    const std::wstring wideTo = std::filesystem::path(to).wstring();
    return MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace lumeridan
