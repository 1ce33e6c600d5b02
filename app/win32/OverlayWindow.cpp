#include "app/win32/OverlayWindow.h"

#include "app/platform/win32/WideText.h"

namespace lumeridan::win32 {

namespace {

constexpr wchar_t kClassName[] = L"LumeridanOverlay";
constexpr UINT_PTR kHideTimerId = 1;
constexpr DWORD kClickThrough = WS_EX_TRANSPARENT;
constexpr DWORD kOverlayStyles =
    WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | kClickThrough;
constexpr BYTE kOpacity = 190;
constexpr int kWidth = 760;
constexpr int kHeight = 72;
constexpr int kBottomGap = 60;
constexpr int kMargin = 12;
constexpr int kFontHeight = -19;  // 14 points at 96 dots an inch

}  // namespace

// The window itself goes with its owner, the dialog, on the dialog's thread.
OverlayWindow::~OverlayWindow() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

void OverlayWindow::Create(HWND owner) {
    WNDCLASSEXW overlayClass{};
    overlayClass.cbSize = sizeof(overlayClass);
    overlayClass.lpfnWndProc = &WindowProc;
    overlayClass.hInstance = GetModuleHandleW(nullptr);
    overlayClass.hCursor = LoadCursorW(nullptr, IDC_SIZEALL);
    overlayClass.lpszClassName = kClassName;
    RegisterClassExW(&overlayClass);  // fails harmlessly when already registered
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int x = (area.left + area.right - kWidth) / 2;
    const int y = area.bottom - kHeight - kBottomGap;
    window_ = CreateWindowExW(kOverlayStyles, kClassName, L"Lumeridan subtitles", WS_POPUP, x, y,
                              kWidth, kHeight, owner, nullptr, GetModuleHandleW(nullptr), this);
    SetLayeredWindowAttributes(window_, 0, kOpacity, LWA_ALPHA);
    font_ = CreateFontW(kFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
}

void OverlayWindow::Announce(const Announcement& announcement) {
    post_([this, line = WidenUtf8(announcement.text), seconds = announcement.displaySec] {
        ShowLine(line, seconds);
    });
}

void OverlayWindow::ShowLine(const std::wstring& line, int displaySec) {
    line_ = line;
    KillTimer(window_, kHideTimerId);
    if (!line_.empty() && displaySec > 0) {
        SetTimer(window_, kHideTimerId, static_cast<UINT>(displaySec) * 1000, nullptr);
    }
    UpdateVisibility();
}

void OverlayWindow::SetPlacing(bool placing) {
    placing_ = placing;
    const LONG_PTR styles = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    SetWindowLongPtrW(window_, GWL_EXSTYLE,
                      placing ? styles & ~static_cast<LONG_PTR>(kClickThrough)
                              : styles | static_cast<LONG_PTR>(kClickThrough));
    UpdateVisibility();
}

void OverlayWindow::UpdateVisibility() const {
    ShowWindow(window_, !line_.empty() || placing_ ? SW_SHOWNOACTIVATE : SW_HIDE);
    InvalidateRect(window_, nullptr, TRUE);
}

void OverlayWindow::Paint(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::wstring shown = line_.empty() ? L"Drag to place the subtitles" : line_;
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, line_.empty() ? RGB(170, 170, 170) : RGB(255, 255, 255));
    RECT text{client.left + kMargin, client.top + kMargin, client.right - kMargin,
              client.bottom - kMargin};
    // Centred vertically as well: measure the wrapped text first.
    RECT measured = text;
    DrawTextW(dc, shown.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const int spare = (text.bottom - text.top) - (measured.bottom - measured.top);
    text.top += spare > 0 ? spare / 2 : 0;
    DrawTextW(dc, shown.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK OverlayWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* overlay = reinterpret_cast<OverlayWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_TIMER:
            if (overlay != nullptr && wParam == kHideTimerId) {
                overlay->ShowLine({}, 0);
            }
            return 0;
        case WM_NCHITTEST:
            // While placed, the whole window is its caption: the window manager drags it.
            return overlay != nullptr && overlay->placing_ ? HTCAPTION : HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (overlay != nullptr) {
                overlay->Paint(dc);
            }
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace lumeridan::win32
