/*
 * Shows the About box modally from its resource template. On creation its text controls are
 * widened to fit their font and the box is centred on its owner. OK or Cancel ends it.
 */
#include "app/win32/AboutDlg.h"

#include "app/resources/ResourceIds.h"
#include "app/win32/DialogFit.h"

namespace lumeridan::win32 {

INT_PTR CAboutDlg::DoModal(HWND parent) const {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_ABOUTBOX), parent, &DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            FitTextsToFont(window);
            CentreOnOwner(window);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // The command ID becomes DoModal's return value, so callers get IDOK or IDCANCEL.
                EndDialog(window, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace lumeridan::win32
