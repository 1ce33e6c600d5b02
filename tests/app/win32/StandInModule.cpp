#include "tests/app/win32/StandInModule.h"

namespace lumeridan::win32 {

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 10000;

}  // namespace

StandInModule::StandInModule(const std::wstring& arguments) {
    const std::wstring readyName = UniqueObjectName(L"module-ready");
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    process_ = std::make_unique<ChildProcess>(L"lumeridan-win32-fsuipc-module.exe",
                                              arguments + L" --ready " + readyName);
    if (ready != nullptr) {
        // A module that fails to start ends its process instead of setting the event.
        const HANDLE signals[2] = {ready, process_->Handle()};
        ready_ = process_->Started() &&
                 WaitForMultipleObjects(2, signals, FALSE, kStartTimeoutMs) == WAIT_OBJECT_0;
        CloseHandle(ready);
    }
}

StandInModule::~StandInModule() {
    GoAway();
}

bool StandInModule::GoAway() {
    if (!process_ || !process_->Started()) {
        return false;
    }
    // The module's windows belong to its process alone; ask each of them to close.
    EnumWindows(
        [](HWND window, LPARAM processId) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == static_cast<DWORD>(processId)) {
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return TRUE;
        },
        static_cast<LPARAM>(process_->Id()));
    const bool ended = process_->WaitForExit(kExitTimeoutMs) != STILL_ACTIVE;
    process_.reset();
    return ended;
}

}  // namespace lumeridan::win32
