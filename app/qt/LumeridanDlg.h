#pragma once

#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <map>

#include "app/controller/DialogController.h"
#include "app/controller/DialogView.h"
#include "app/flightlog/FlightLog.h"
#include "app/joystick/JoystickAsk.h"
#include "app/outputs/OutputTable.h"
#include "app/qt/KeptSettings.h"
#include "app/qt/OutputPanel.h"
#include "app/qt/OverlayWindow.h"
#include "app/settings/SettingsKeeper.h"
#include "app/shortcut/GlobalShortcut.h"
#include "app/speech/SpeechOutput.h"
#include "app/web/WebPageSwitch.h"
#include "core/RadarSnapshot.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace lumeridan::qt {

class RadarPanel;

// The settings dialog (template 102) drawn with Qt Widgets. It lays the controls out at the
// template's positions, hands every user action to its DialogController and carries out what
// the controller asks of a view.
class CLumeridanDlg final : public QDialog, public DialogView {
    Q_OBJECT

  public:
    // voice speaks when the pilot ticks "Speak"; the platform's speech service by default. With a
    // store, the dialog opens with the settings kept there and keeps them again on each accepted
    // "&Set!" and when it closes; without one it opens with the defaults and keeps nothing.
    CLumeridanDlg(SessionServices services, StatusChannel& status,
                  std::unique_ptr<SpeechService> voice = MakeSpeakers(), QSettings* kept = nullptr,
                  QWidget* parent = nullptr);
    // Ends the worker while this view can still take its last status notice.
    ~CLumeridanDlg() override;

    DialogController& Controller() { return controller_; }
    // The window's outputs, for the process's announcement observer.
    const OutputTable& Outputs() const { return outputs_; }
    OutputPanel& Panel() const { return *panel_; }
    OverlayWindow& Overlay() { return overlay_; }
    // The widget of a control of the template, for tests and accessibility tools.
    QWidget* Control(ControlId id) const;
    RadarPanel& Radar() const { return *radar_; }
    // The panel shows feed's snapshots from now on.
    void ShowRadarOf(const RadarFeed& feed);
    // Any thread: what an output has to tell the pilot about itself ("Speech unavailable"),
    // shown on the notice line and in the history so that the status line keeps the link's own
    // state.
    void ShowNotice(const std::string& notice) override;

    void accept() override;
    void reject() override;
    // A stop from outside: closes any box or file chooser open over the dialog, then the dialog
    // as its close box does. Asks no more questions after it.
    void Stop();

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

  public slots:
    void ShowAboutBox();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void CreateOutputs();
    // Sizes and places the window on the screen it opens on; kept: where the pilot left it.
    void PlaceOnScreen(const std::optional<ScreenRect>& kept);
    // Once the window manager has framed the window: the frame, too, within the screen.
    void FitFrameToScreen();
    // Switches the outputs and places the overlay as kept.
    void RestoreOutputs(const SavedSettings& saved);
    // Tells the keeper where the windows are and has it keep everything.
    void KeepSettings();
    // Serves the page at the address box's address, or stops it; the link or the reason shows.
    void SwitchWebPage(bool on);
    // The ask button's name and the learn button's caption as the choice and learning stand.
    void ShowAskButton();
    // The pilot chose the ask button by learning or clearing it: it is kept.
    void KeepAskButton();
    // A line asked for from outside the dialog (the web page, the joystick, the shortcut): asks
    // as "Say it now" does, on the dialog thread.
    void AskLater();
    // Holds the kept shortcut, or greys the choice out where the desktop gives none.
    void StartAskShortcut();
    // The pilot pressed keys in the shortcut box.
    void OnAskShortcutPressed();
    // Holds chosen (nothing: none), shows it in the box, keeps it and says what came of it.
    void HoldAskShortcut(const std::optional<Shortcut>& chosen);
    void ShowAskShortcut(const std::optional<Shortcut>& shortcut);
    QLineEdit* Edit(ControlId id) const;
    QAbstractButton* Button(ControlId id) const;
    QComboBox* List(ControlId id) const;

    std::map<ControlId, QWidget*> controls_;
    RadarPanel* radar_ = nullptr;
    QTimer announceTimer_;
    DialogController controller_;
    OverlayWindow overlay_;
    std::unique_ptr<SpeechService> voice_;
    SpeechOutput speech_;
    FlightLog flightLog_;
    OutputPanel* panel_ = nullptr;
    OutputTable outputs_;
    std::unique_ptr<QSettingsStore> store_;  // null: nothing is kept
    SettingsKeeper keeper_;
    bool stopping_ = false;
    bool keepingFailureTold_ = false;
    bool overlayPlaced_ = false;  // a place kept or chosen by the pilot, worth keeping
    WebPageSwitch web_;
    std::unique_ptr<GlobalShortcut> askShortcut_;
    // Last: its thread ends before anything it posts to goes away.
    JoystickAsk joystick_;
};

}  // namespace lumeridan::qt
