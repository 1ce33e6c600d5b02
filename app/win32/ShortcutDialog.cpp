#include "app/win32/ShortcutDialog.h"

#include <commctrl.h>

#include "app/resources/ResourceIds.h"
#include "app/win32/DialogFit.h"

namespace lumeridan::win32 {

namespace {

INT_PTR CALLBACK ShortcutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND box = GetDlgItem(window, IDC_ASK_SHORTCUT);
    switch (message) {
        case WM_INITDIALOG:
            FitTextsToFont(window);
            CentreOnOwner(window);
            SendMessageW(box, HKM_SETHOTKEY, static_cast<WPARAM>(lParam), 0);
            SetFocus(box);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_CLEAR_SHORTCUT:
                    SendMessageW(box, HKM_SETHOTKEY, 0, 0);
                    SetFocus(box);
                    return TRUE;
                case IDOK:
                    // The value fits the 16 bits of a hot key; -1 would be no value at all.
                    EndDialog(window, static_cast<WORD>(SendMessageW(box, HKM_GETHOTKEY, 0, 0)));
                    return TRUE;
                case IDCANCEL:
                    EndDialog(window, -1);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<WORD> ChooseHotKey(HINSTANCE instance, HWND owner, WORD current) {
    const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ASK_SHORTCUT), owner,
                                           &ShortcutDialogProc, current);
    if (result < 0) {
        return std::nullopt;
    }
    return static_cast<WORD>(result);
}

}  // namespace lumeridan::win32
