#include "app/win32/RadarPanel.h"

#include <algorithm>

#include "app/radar/win32/GdiRadarPainter.h"

namespace lumeridan::win32 {

namespace {

constexpr wchar_t kClassName[] = L"LumeridanRadar";
constexpr UINT_PTR kPollTimerId = 1;
// A sample comes at most every second or so; a fifth of that is soon enough to look.
constexpr UINT kPollMs = 200;

void RegisterPanelClass(WNDPROC procedure) {
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof(panelClass);
    panelClass.lpfnWndProc = procedure;
    panelClass.hInstance = GetModuleHandleW(nullptr);
    panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panelClass.lpszClassName = kClassName;
    RegisterClassExW(&panelClass);  // fails harmlessly when already registered
}

}  // namespace

void RadarPanel::Create(HWND parent, int id) {
    RegisterPanelClass(&WindowProc);
    window_ = CreateWindowExW(0, kClassName, L"Radar", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), this);
}

void RadarPanel::Watch(const RadarFeed& feed) {
    watch_.Watch(feed);
    Refresh();
    SetTimer(window_, kPollTimerId, kPollMs, nullptr);
}

void RadarPanel::Refresh() {
    if (watch_.TakeNewer()) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

// Drawn into a bitmap first, so the dial does not flicker when a new snapshot arrives.
void RadarPanel::Paint(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right;
    const int height = client.bottom;
    const int side = std::min(width, height);
    if (side <= 0) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(
        memory, reinterpret_cast<HFONT>(SendMessageW(GetParent(window_), WM_GETFONT, 0, 0)));
    const POINT origin{(width - side) / 2, (height - side) / 2};
    SetViewportOrgEx(memory, origin.x, origin.y, nullptr);
    PaintRadar(memory, DrawRadar(watch_.Shown(), side));
    SetViewportOrgEx(memory, 0, 0, nullptr);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

LRESULT CALLBACK RadarPanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* created = static_cast<RadarPanel*>(creation->lpCreateParams);
        created->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* panel = reinterpret_cast<RadarPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_TIMER:
            if (panel != nullptr && wParam == kPollTimerId) {
                panel->Refresh();
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_SIZE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (panel != nullptr) {
                panel->Paint(dc);
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (panel != nullptr) {
                panel->Paint(reinterpret_cast<HDC>(wParam));
            }
            return 0;
        case WM_DESTROY:
            KillTimer(window, kPollTimerId);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace lumeridan::win32
