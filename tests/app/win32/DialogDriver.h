#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/controller/LinkSession.h"
#include "app/win32/LumeridanDlg.h"
#include "core/AnnouncerSettings.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan::win32 {

// Runs the settings dialog modally on a thread of its own, as the program does, and drives it
// from the test thread through window messages, the way a user's input arrives. The workers are
// fakes that count their starts and run until told to stop.
class DialogDriver {
  public:
    // outputs, overlayPlace and dialogPlace: what the dialog opens with, as kept from an earlier
    // run; with a store, what the store keeps instead.
    explicit DialogDriver(const OutputSwitches& outputs = {},
                          std::optional<ScreenPoint> overlayPlace = std::nullopt,
                          std::optional<ScreenRect> dialogPlace = std::nullopt,
                          SettingsStore* kept = nullptr);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    HWND Window() const { return window_; }
    CLumeridanDlg& Dialog() { return *dialog_; }
    DWORD ThreadId() const { return threadId_; }

    std::wstring Text(int id) const;
    void SetText(int id, const std::wstring& text) const;
    bool Checked(int id) const;
    void Click(int id) const;
    // Sends a command and returns once the dialog has handled it (no message box expected).
    void Command(int id) const;
    // Posts a command: the dialog handles it later, perhaps by showing a message box.
    void PostCommand(int id) const;
    HWND FocusedControl() const;

    // Waits for a top-level dialog window with this title to appear (nullptr after 10 s).
    static HWND WaitForDialog(const wchar_t* title);
    // Waits until the modal dialog has ended; its result, or -2 when it did not end in time.
    INT_PTR WaitForEnd();

    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper handOverSleeper;
    std::atomic<int> simConnectStarts{0};
    std::atomic<int> fsuipcStarts{0};
    std::atomic<int> workersRunning{0};

  private:
    LinkWork FakeWorker(std::atomic<int>& starts);

    std::unique_ptr<CLumeridanDlg> dialog_;
    std::thread thread_;
    std::atomic<DWORD> threadIdAtomic_{0};
    DWORD threadId_ = 0;
    std::atomic<INT_PTR> result_{-2};
    std::atomic<bool> ended_{false};
    HWND window_ = nullptr;
};

// Polls condition every 10 ms for at most 10 s; whether it became true. For what the dialog
// thread does with posted messages, which a sent message may overtake.
bool WaitUntil(const std::function<bool()>& condition);

// The text of a message box's message.
std::wstring MessageBoxText(HWND box);

}  // namespace lumeridan::win32
