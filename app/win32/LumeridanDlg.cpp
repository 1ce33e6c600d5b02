#include "app/win32/LumeridanDlg.h"

#include "app/resources/ResourceIds.h"
#include "app/win32/AboutDlg.h"
#include "app/win32/ApplicationName.h"
#include "app/win32/DataFileDialog.h"
#include "app/win32/WideText.h"

namespace {

constexpr UINT_PTR kAnnounceTimerId = 1;
constexpr UINT kSystemCommandMask = 0xFFF0;

HICON LoadAppIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

}  // namespace

CLumeridanDlg::CLumeridanDlg(HINSTANCE instance, SessionServices services, StatusChannel& status)
    : instance_(instance),
      m_icon(LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))),
      // The icon holds a drawing made for 16 pixels; the caption should not shrink the big one.
      smallIcon_(LoadAppIcon(instance, SM_CXSMICON, SM_CYSMICON)),
      controller_(*this, std::move(services), status) {}

INT_PTR CLumeridanDlg::DoModal() {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_LUMERIDAN_DIALOG), nullptr, &DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CLumeridanDlg::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CLumeridanDlg*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return dialog->OnInitDialog(window);
    }
    auto* dialog = reinterpret_cast<CLumeridanDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog == nullptr ? FALSE : dialog->OnMessage(message, wParam, lParam);
}

INT_PTR CLumeridanDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) != IDM_ABOUTBOX) {
                return FALSE;
            }
            OnSysCommand(static_cast<UINT>(wParam));
            return TRUE;
        case WM_PAINT:
            return OnPaint();
        case WM_QUERYDRAGICON:
            return reinterpret_cast<INT_PTR>(m_icon);
        case UWM_STATUS_CHANGED:
            tasks_.RunPending();
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_DESTROY:
            OnDestroy();
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        default:
            static_cast<void>(lParam);
            return FALSE;
    }
}

BOOL CLumeridanDlg::OnInitDialog(HWND window) {
    window_ = window;
    tasks_.Attach(window);
    AddAboutItem();
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    controller_.OnInitDialog();
    // Ticking a radio button makes it a tab stop, so the dialog manager's own choice would now be
    // the link button; the scan range box is where typing starts.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SCAN_RANGE)), TRUE);
    return FALSE;
}

void CLumeridanDlg::AddAboutItem() {
    wchar_t text[128] = L"";
    if (LoadStringW(instance_, IDS_ABOUTBOX, text, static_cast<int>(std::size(text))) <= 0) {
        return;
    }
    HMENU menu = GetSystemMenu(window_, FALSE);
    if (menu != nullptr) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text);
    }
}

void CLumeridanDlg::OnSysCommand(UINT) {
    CAboutDlg(instance_).DoModal(window_);
}

bool CLumeridanDlg::OnPaint() {
    if (!IsIconic(window_)) {
        return false;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window_, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_icon);
    EndPaint(window_, &paint);
    return true;
}

void CLumeridanDlg::OnCommand(WORD id, WORD notification) {
    switch (id) {
        case IDOK:
            controller_.OnOk();
            break;
        case IDCANCEL:
            controller_.OnCancel();
            break;
        case IDC_SET:
            if (notification == BN_CLICKED) {
                controller_.OnSetClicked();
            }
            break;
        default:
            break;
    }
}

void CLumeridanDlg::OnDestroy() {
    // Status notices that arrive while the workers end have no window left to go to.
    tasks_.Detach();
    controller_.OnDestroy();
}

void CALLBACK CLumeridanDlg::OnAnnounceTimer(HWND window, UINT, UINT_PTR, DWORD) {
    auto* dialog = reinterpret_cast<CLumeridanDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog != nullptr) {
        dialog->controller_.OnAnnounceTimer();
    }
}

std::string CLumeridanDlg::ControlText(ControlId id) const {
    HWND item = Item(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    const int length = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return NarrowToUtf8(text);
}

void CLumeridanDlg::SetControlText(ControlId id, const std::string& text) {
    SetWindowTextW(Item(id), WidenUtf8(text).c_str());
}

bool CLumeridanDlg::IsChecked(ControlId id) const {
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) != BST_UNCHECKED;
}

void CLumeridanDlg::SetChecked(ControlId id, bool checked) {
    SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Controls the template does not have (the FlightGear link's button) are left alone.
void CLumeridanDlg::ShowControl(ControlId id, bool shown) {
    HWND item = Item(id);
    if (item != nullptr) {
        ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
        EnableWindow(item, shown);
    }
}

void CLumeridanDlg::ShowValidationMessage(const std::string& message) {
    MessageBoxW(window_, WidenUtf8(message).c_str(), kApplicationName, MB_OK | MB_ICONEXCLAMATION);
}

void CLumeridanDlg::FocusAndSelectAll(ControlId id) {
    HWND item = Item(id);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    SendMessageW(item, EM_SETSEL, 0, -1);
}

std::int32_t CLumeridanDlg::StartAnnounceTimer(std::int32_t intervalMs) {
    return static_cast<std::int32_t>(
        SetTimer(window_, kAnnounceTimerId, static_cast<UINT>(intervalMs), &OnAnnounceTimer));
}

void CLumeridanDlg::StopAnnounceTimer(std::int32_t timerId) {
    KillTimer(window_, static_cast<UINT_PTR>(timerId));
}

void CLumeridanDlg::EndDialog(DialogResult result) {
    ::EndDialog(window_, static_cast<INT_PTR>(result));
}

std::optional<std::string> CLumeridanDlg::AskForDataFile(const std::string&) {
    return AskForDataFileWithDialog(window_);
}

void CLumeridanDlg::PostToDialogThread(std::function<void()> task) {
    tasks_.Post(std::move(task));
}
