#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "app/install/StartWithSimulators.h"

namespace lumeridan {

namespace {

std::filesystem::path KnownFolder(int folder) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return path;
}

}  // namespace

std::vector<SimulatorLaunchFile> SimulatorLaunchFiles() {
    const std::filesystem::path appData = KnownFolder(CSIDL_APPDATA);
    const std::filesystem::path localAppData = KnownFolder(CSIDL_LOCAL_APPDATA);
    if (appData.empty() || localAppData.empty()) {
        return {};
    }
    return SimulatorLaunchFiles(appData, localAppData);
}

}  // namespace lumeridan
