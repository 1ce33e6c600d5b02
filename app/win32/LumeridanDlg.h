#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/DialogController.h"
#include "app/controller/DialogView.h"
#include "app/flightlog/FlightLog.h"
#include "app/install/StartWithSimulators.h"
#include "app/joystick/JoystickAsk.h"
#include "app/outputs/OutputTable.h"
#include "app/settings/SavedSettings.h"
#include "app/settings/SettingsKeeper.h"
#include "app/speech/SpeechOutput.h"
#include "app/web/WebPageSwitch.h"
#include "app/win32/DialogTaskQueue.h"
#include "app/win32/HotKeyShortcut.h"
#include "app/win32/OutputHistory.h"
#include "app/win32/OverlayWindow.h"
#include "app/win32/RadarPanel.h"
#include "core/RadarSnapshot.h"

namespace lumeridan::win32 {

// The settings dialog as a native Win32 dialog on template 102. The template provides the
// settings column and the outputs below it; the radar beside them takes the rest of the window.
// The window procedure below forwards what the user does to the shared DialogController and
// carries out what the controller asks of its view.
class CLumeridanDlg final : public DialogView {
  public:
    // voice speaks when the pilot ticks "Speak"; the platform's speech service by default. With a
    // store, the dialog opens with the settings kept there and keeps them again on each accepted
    // "&Set!" and when it closes; without one it opens with the defaults and keeps nothing.
    CLumeridanDlg(HINSTANCE instance, SessionServices services, StatusChannel& status,
                  std::unique_ptr<SpeechService> voice = MakeSpeakers(),
                  SettingsStore* kept = nullptr);
    CLumeridanDlg(const CLumeridanDlg&) = delete;
    CLumeridanDlg& operator=(const CLumeridanDlg&) = delete;

    // Shows the dialog modally; returns when it has closed, with IDOK or IDCANCEL (-1 when the
    // window could not be created).
    INT_PTR DoModal();

    DialogController& Controller() { return controller_; }
    HWND Window() const { return window_; }
    // The window's outputs, for the process's announcement observer.
    const OutputTable& Outputs() const { return outputs_; }
    OutputHistory& History() { return history_; }
    OverlayWindow& Overlay() { return overlay_; }
    RadarPanel& Radar() { return radar_; }
    // The radar shows feed's snapshots from now on (any thread).
    void ShowRadarOf(const RadarFeed& feed);
    // Any thread: what an output has to tell the pilot about itself ("Speech unavailable"),
    // shown on the notice line and in the history so that the status line keeps the link's own
    // state.
    void ShowNotice(const std::string& notice) override { history_.Notice(notice); }
    // The output switches the window opens with (before DoModal), and as the pilot left them.
    void UseOutputSwitches(const OutputSwitches& switches) { keeper_.UseSwitches(switches); }
    const OutputSwitches& CurrentOutputSwitches() const { return keeper_.Kept().outputs; }
    // Where the overlay opens (before DoModal; nothing: its own place), and where the pilot last
    // placed it (nothing until placed or given).
    void UseOverlayPosition(std::optional<ScreenPoint> place) { keeper_.UseOverlayPosition(place); }
    const std::optional<ScreenPoint>& CurrentOverlayPosition() const {
        return keeper_.Kept().overlayPosition;
    }
    // Where the window opens (before DoModal; nothing: its natural size, centred), and where the
    // pilot left it (after DoModal).
    void UseDialogPlace(std::optional<ScreenRect> place) { keeper_.UseDialogPlace(place); }
    const std::optional<ScreenRect>& CurrentDialogPlace() const {
        return keeper_.Kept().dialogPlace;
    }

    // DialogView
    std::string ControlText(ControlId id) const override;
    void SetControlText(ControlId id, const std::string& text) override;
    bool IsChecked(ControlId id) const override;
    void SetChecked(ControlId id, bool checked) override;
    void SetListEntries(ControlId id, const std::vector<std::string>& entries) override;
    std::int32_t ChosenEntry(ControlId id) const override;
    void ChooseEntry(ControlId id, std::int32_t index) override;
    void ShowControl(ControlId id, bool shown) override;
    void EnableControl(ControlId id, bool enabled) override;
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
    void OnOutputSwitch(WORD id);
    // Serves the page at the address box's address, or stops it; the links or the reason show
    // beside it and in the history.
    void SwitchWebPage(bool on);
    void OnOpenFlights();
    // The ask button's name and the learn button's caption as the choice and learning stand.
    void ShowAskButton();
    // The pilot chose the ask button by learning or clearing it: it is kept.
    void KeepAskButton();
    // A line asked for from outside the dialog (the web page, the joystick, the shortcut): asks
    // as "Say it now" does, on the dialog thread.
    void AskLater();
    // "Say it now keys" from the system menu: the keys pressed there are held, or refused.
    void ChooseAskShortcut();
    // Holds chosen (nothing: none), keeps it and says what came of it.
    void HoldAskShortcut(const std::optional<Shortcut>& chosen);
    // The box is ticked when each simulator found starts this program; its tip names them.
    void ShowStartWithSimulators();
    void AddToolTip(HWND control, std::wstring& text);
    // Adds this program to the simulators' lists or takes it out; what came of it goes to the
    // history.
    void OnStartWithSimulators();
    bool OnNotify(const NMHDR& header);
    void OnDestroy();
    void OnGetMinMaxInfo(MINMAXINFO& limits) const;
    // The settings column keeps its size; the radar takes the rest.
    void Layout();
    // Natural: a square radar as tall as the column; cut to the screen the window opens on.
    void PlaceOnScreen();
    // The settings column in pixels.
    SIZE ColumnSize() const;
    void RestoreDefaultButton();

    void AddAboutItem();
    HWND Item(ControlId id) const { return GetDlgItem(window_, id); }

    HINSTANCE instance_;
    HICON m_icon;
    HICON smallIcon_;
    HWND window_ = nullptr;
    DialogTaskQueue tasks_;
    DialogController controller_;
    const RadarFeed* radarFeed_ = nullptr;
    RadarPanel radar_;
    OutputHistory history_;
    OverlayWindow overlay_;
    std::unique_ptr<SpeechService> voice_;
    SpeechOutput speech_;
    FlightLog flightLog_;
    WebPageSwitch web_;
    HotKeyShortcut askShortcut_;
    OutputTable outputs_;
    SettingsKeeper keeper_;
    std::vector<SimulatorLaunchFile> simulators_;
    std::wstring simulatorNames_;
    // Read by the worker's status listener.
    std::atomic<bool> closeWithSimulator_{false};
    // Last: its thread ends before anything it posts to goes away.
    JoystickAsk joystick_;
};

}  // namespace lumeridan::win32
