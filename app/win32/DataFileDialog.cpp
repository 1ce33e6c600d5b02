/*
 * Alternates a failure message with the system open dialog until the user cancels or picks a path
 * the ANSI code page can hold. ChooseFile runs the dialog over a zero-filled buffer.
 * AskForDataFileWithDialog narrows the chosen path and loops when it won't convert.
 */
#include "app/win32/DataFileDialog.h"

#include <commdlg.h>

#include <vector>

#include "app/platform/win32/WideText.h"
#include "app/win32/ApplicationName.h"

namespace lumeridan::win32 {

namespace {

// Room for long paths; the dialog reports a longer one as a failure, which counts as a cancel.
constexpr DWORD kPathCapacity = 32768;

std::optional<std::wstring> ChooseFile(HWND owner) {
    std::vector<wchar_t> path(kPathCapacity, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFile = path.data();
    request.nMaxFile = kPathCapacity;
    request.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!GetOpenFileNameW(&request)) {
        return std::nullopt;
    }
    // The dialog leaves a null-terminated path in the buffer, so the string stops at the first
    // null.
    return std::wstring(path.data());
}

}  // namespace

std::optional<std::string> AskForDataFileWithDialog(HWND owner) {
    for (;;) {
        MessageBoxW(owner, L"Cannot open data file!", kApplicationName, MB_OK | MB_ICONEXCLAMATION);
        const std::optional<std::wstring> chosen = ChooseFile(owner);
        if (!chosen) {
            return std::nullopt;
        }
        if (std::optional<std::string> narrow = NarrowToAnsiPath(*chosen)) {
            return narrow;
        }
    }
}

}  // namespace lumeridan::win32
