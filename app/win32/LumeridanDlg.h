#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/controller/DialogController.h"
#include "app/controller/DialogView.h"
#include "app/win32/DialogTaskQueue.h"

// The settings dialog as a native Win32 dialog on template 102. It draws nothing itself: the
// template provides the controls, the window procedure below forwards what the user does to the
// shared DialogController and carries out what the controller asks of its view.
class CLumeridanDlg final : public DialogView {
  public:
    CLumeridanDlg(HINSTANCE instance, SessionServices services, StatusChannel& status);
    CLumeridanDlg(const CLumeridanDlg&) = delete;
    CLumeridanDlg& operator=(const CLumeridanDlg&) = delete;

    // Shows the dialog modally; returns when it has closed, with IDOK or IDCANCEL (-1 when the
    // window could not be created).
    INT_PTR DoModal();

    DialogController& Controller() { return controller_; }
    HWND Window() const { return window_; }

    // DialogView
    std::string ControlText(ControlId id) const override;
    void SetControlText(ControlId id, const std::string& text) override;
    bool IsChecked(ControlId id) const override;
    void SetChecked(ControlId id, bool checked) override;
    void ShowControl(ControlId id, bool shown) override;
    void ShowValidationMessage(const std::string& message) override;
    void FocusAndSelectAll(ControlId id) override;
    std::int32_t StartAnnounceTimer(std::int32_t intervalMs) override;
    void StopAnnounceTimer(std::int32_t timerId) override;
    void EndDialog(DialogResult result) override;
    std::optional<std::string> AskForDataFile(const std::string& failedFileName) override;
    void PostToDialogThread(std::function<void()> task) override;

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnAnnounceTimer(HWND window, UINT message, UINT_PTR timerId, DWORD time);

    // The message map.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog(HWND window);
    void OnSysCommand(UINT command);
    bool OnPaint();
    void OnCommand(WORD id, WORD notification);
    void OnDestroy();

    void AddAboutItem();
    HWND Item(ControlId id) const { return GetDlgItem(window_, id); }

    HINSTANCE instance_;
    HICON m_icon;
    HICON smallIcon_;
    HWND window_ = nullptr;
    DialogTaskQueue tasks_;
    DialogController controller_;
};
