/*
 * Widens text statics, check boxes and radio buttons whose text would be clipped in their own
 * font, and centres a window over its owner within the monitor work area. TextWidthNeeded
 * classifies a control, strips mnemonic markers, measures the text and adds room for a check mark.
 * FitTextsToFont applies it to a dialog's direct children, only ever making them wider.
 */
#include "app/win32/DialogFit.h"

#include <algorithm>

namespace lumeridan::win32 {

namespace {

// TextWidthNeeded gives None a width of 0, so FitTextsToFont never resizes those controls.
enum class TextControl { None, Label, CheckMark };

TextControl KindOf(HWND control) {
    wchar_t className[32] = L"";
    GetClassNameW(control, className, static_cast<int>(std::size(className)));
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (_wcsicmp(className, L"Static") == 0) {
        const LONG_PTR type = style & SS_TYPEMASK;
        // Only left, centred and right text statics count; simple, no-wrap and all other static
        // types are None.
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ? TextControl::Label
                                                                        : TextControl::None;
    }
    // Push-like check boxes draw no check mark, so they are None like ordinary push buttons.
    if (_wcsicmp(className, L"Button") == 0 && (style & BS_PUSHLIKE) == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return TextControl::CheckMark;
            default:
                return TextControl::None;
        }
    }
    return TextControl::None;
}

// The text as drawn: "&&" is one ampersand, a single "&" only underlines the next letter.
std::wstring ShownText(HWND control, bool prefixes) {
    wchar_t text[256] = L"";
    GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    if (!prefixes) {
        return text;
    }
    std::wstring shown;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        // A trailing lone '&' is kept. For example, "&&Save" becomes "&Save" and "&Open" becomes
        // "Open".
        if (*c == L'&' && *(c + 1) != L'\0') {
            ++c;
        }
        shown += *c;
    }
    return shown;
}

int TextExtent(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    // Measuring in the control's own font matches what it draws; the old font goes back before the
    // DC is released.
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, oldFont);
    ReleaseDC(control, dc);
    return size.cx;
}

// The check mark, and the gap the button leaves between it and the text.
int CheckMarkRoom() {
    return GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE) + 2;
}

}  // namespace

int TextWidthNeeded(HWND control) {
    const TextControl kind = KindOf(control);
    if (kind == TextControl::None) {
        return 0;
    }
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // Buttons always treat '&' as a marker; statics do unless SS_NOPREFIX is set.
    const bool prefixes = kind == TextControl::CheckMark || (style & SS_NOPREFIX) == 0;
    const int text = TextExtent(control, ShownText(control, prefixes));
    return kind == TextControl::CheckMark ? text + CheckMarkRoom() : text;
}

void FitTextsToFont(HWND dialog) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        const int needed = TextWidthNeeded(control);
        RECT place;
        GetWindowRect(control, &place);
        // Only width is compared, so screen coordinates are fine. SWP_NOMOVE keeps the left edge,
        // so the control grows rightward.
        if (needed > place.right - place.left) {
            SetWindowPos(control, nullptr, 0, 0, needed, place.bottom - place.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void CentreOnOwner(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr) {
        return;
    }
    RECT ownerPlace;
    RECT place;
    GetWindowRect(owner, &ownerPlace);
    GetWindowRect(window, &place);
    const int width = static_cast<int>(place.right - place.left);
    const int height = static_cast<int>(place.bottom - place.top);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    // Matches midpoints: an owner spanning 100..900 and a width of 400 give x = (100+900-400)/2 =
    // 300.
    const int x = static_cast<int>(ownerPlace.left + ownerPlace.right - width) / 2;
    const int y = static_cast<int>(ownerPlace.top + ownerPlace.bottom - height) / 2;
    const int left = static_cast<int>(area.left);
    const int top = static_cast<int>(area.top);
    // The max keeps each upper bound at or above its lower one, so a window larger than the work
    // area is pinned to the work area's top-left.
    SetWindowPos(window, nullptr, std::clamp(x, left, std::max(left, int(area.right) - width)),
                 std::clamp(y, top, std::max(top, int(area.bottom) - height)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace lumeridan::win32
