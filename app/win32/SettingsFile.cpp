#include "app/win32/SettingsFile.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/platform/win32/WideText.h"

namespace lumeridan::win32 {

namespace {

constexpr const wchar_t* kSection = L"Settings";
// The most a profile section can hold.
constexpr DWORD kSectionChars = 32767;

// "key=value" entries, each ended by a NUL, the last by two.
SettingsMap SplitSection(const std::vector<wchar_t>& section, DWORD length) {
    SettingsMap saved;
    std::wstring_view rest(section.data(), length);
    while (!rest.empty()) {
        const std::wstring_view entry = rest.substr(0, rest.find(L'\0'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::size_t equals = entry.find(L'=');
        if (equals != std::wstring_view::npos) {
            saved[NarrowToUtf8(entry.substr(0, equals))] = NarrowToUtf8(entry.substr(equals + 1));
        }
    }
    return saved;
}

std::wstring AppDataFolder() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
        return {};
    }
    return std::wstring(appData) + L"\\Lumeridan";
}

}  // namespace

SettingsFile::SettingsFile() : SettingsFile(AppDataFolder()) {}

SettingsFile::SettingsFile(std::wstring folder) : folder_(std::move(folder)) {
    if (!folder_.empty()) {
        path_ = folder_ + L"\\Lumeridan.ini";
    }
}

std::optional<std::string> SettingsFile::Read(const std::string& key) const {
    if (path_.empty()) {
        return std::nullopt;
    }
    std::vector<wchar_t> section(kSectionChars, L'\0');
    const DWORD length =
        GetPrivateProfileSectionW(kSection, section.data(), kSectionChars, path_.c_str());
    SettingsMap saved = SplitSection(section, length);
    const auto found = saved.find(key);
    if (found == saved.end()) {
        return std::nullopt;
    }
    return std::move(found->second);
}

void SettingsFile::Write(const std::string& key, const std::string& text) {
    if (path_.empty()) {
        return;
    }
    CreateDirectoryW(folder_.c_str(), nullptr);  // fails harmlessly when it exists
    allWritten_ = WritePrivateProfileStringW(kSection, WidenUtf8(key).c_str(),
                                             WidenUtf8(text).c_str(), path_.c_str()) &&
                  allWritten_;
}

void SettingsFile::RemoveAll() {
    if (!path_.empty()) {
        DeleteFileW(path_.c_str());
    }
}

bool SettingsFile::Kept() {
    const bool kept = allWritten_;
    allWritten_ = true;
    return kept;
}

std::string SettingsFile::Place() const {
    return NarrowToUtf8(path_);
}

bool ResetSettingsAsked() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool asked = false;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        asked = asked || std::wstring_view(arguments[i]) == L"--reset-settings";
    }
    LocalFree(arguments);
    return asked;
}

}  // namespace lumeridan::win32
