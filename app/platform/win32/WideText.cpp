#include "app/platform/win32/WideText.h"

#include <windows.h>

namespace lumeridan {

std::wstring WidenUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string NarrowToUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::optional<std::string> NarrowToAnsiPath(std::wstring_view path) {
    if (path.empty()) {
        return std::string{};
    }
    const int size = static_cast<int>(path.size());
    // The substitution flags are refused by the UTF code pages, which lose nothing anyway.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL substituted = FALSE;
    BOOL* const substitutedFlag = utf8 ? nullptr : &substituted;
    const int length =
        WideCharToMultiByte(CP_ACP, flags, path.data(), size, nullptr, 0, nullptr, substitutedFlag);
    if (length <= 0 || substituted) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, path.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace lumeridan
