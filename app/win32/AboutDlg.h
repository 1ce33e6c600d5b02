#pragma once

#include <windows.h>

namespace lumeridan::win32 {

// The About box (template 100): no fields, nothing to exchange, closed by OK, Escape or its
// close box.
class CAboutDlg {
  public:
    explicit CAboutDlg(HINSTANCE instance) : instance_(instance) {}

    INT_PTR DoModal(HWND parent) const;

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
};

}  // namespace lumeridan::win32
