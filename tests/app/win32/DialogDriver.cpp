#include "tests/app/win32/DialogDriver.h"

#include <chrono>

namespace lumeridan::win32 {

namespace {

constexpr int kPollLimit = 1000;  // 10 s in steps of 10 ms
constexpr DWORD kPollStepMs = 10;
// The message box puts its text in a static control with this identifier.
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

DialogDriver::DialogDriver(const OutputSwitches& outputs, std::optional<ScreenPoint> overlayPlace,
                           std::optional<ScreenRect> dialogPlace, SettingsStore* kept) {
    SessionServices services{flags,
                             settings,
                             handOverSleeper,
                             {{LinkMode::Fsuipc, FakeWorker(fsuipcStarts)},
                              {LinkMode::SimConnect, FakeWorker(simConnectStarts)}}};
    dialog_ = std::make_unique<CLumeridanDlg>(GetModuleHandleW(nullptr), std::move(services),
                                              status, MakeSpeakers(), kept);
    if (kept == nullptr) {
        dialog_->UseOutputSwitches(outputs);
        dialog_->UseOverlayPosition(overlayPlace);
        dialog_->UseDialogPlace(dialogPlace);
    }
    thread_ = std::thread([this] {
        threadIdAtomic_ = GetCurrentThreadId();
        result_ = dialog_->DoModal();
        ended_ = true;
    });
    window_ = WaitForDialog(L"Lumeridan V1.0");
    threadId_ = threadIdAtomic_;
}

DialogDriver::~DialogDriver() {
    if (!ended_ && window_ != nullptr) {
        PostMessageW(window_, WM_COMMAND, IDCANCEL, 0);
    }
    thread_.join();
}

LinkWork DialogDriver::FakeWorker(std::atomic<int>& starts) {
    return [this, &starts](const AnnouncerSettings&, std::stop_token stop) {
        ++starts;
        ++workersRunning;
        while (!stop.stop_requested()) {
            Sleep(1);
        }
        --workersRunning;
    };
}

std::wstring DialogDriver::Text(int id) const {
    wchar_t text[256] = L"";
    GetDlgItemTextW(window_, id, text, 256);
    return text;
}

void DialogDriver::SetText(int id, const std::wstring& text) const {
    SetDlgItemTextW(window_, id, text.c_str());
}

bool DialogDriver::Checked(int id) const {
    return SendDlgItemMessageW(window_, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void DialogDriver::Click(int id) const {
    SendDlgItemMessageW(window_, id, BM_CLICK, 0, 0);
}

void DialogDriver::Command(int id) const {
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window_, id)));
}

void DialogDriver::PostCommand(int id) const {
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window_, id)));
}

HWND DialogDriver::FocusedControl() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

HWND DialogDriver::WaitForDialog(const wchar_t* title) {
    HWND window = nullptr;
    WaitUntil([&window, title] {
        window = FindWindowW(L"#32770", title);
        return window != nullptr && IsWindowVisible(window);
    });
    return window;
}

INT_PTR DialogDriver::WaitForEnd() {
    return WaitUntil([this] { return ended_.load(); }) ? result_.load() : -2;
}

bool WaitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < kPollLimit; ++i) {
        if (condition()) {
            return true;
        }
        Sleep(kPollStepMs);
    }
    return condition();
}

std::wstring MessageBoxText(HWND box) {
    wchar_t text[256] = L"";
    GetDlgItemTextW(box, kMessageBoxTextId, text, 256);
    return text;
}

}  // namespace lumeridan::win32
