#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/DialogControls.h"
#include "app/controller/LinkSession.h"

namespace lumeridan {

// What the settings dialog's controller needs from a window toolkit. A view draws the controls of
// template 102, forwards the user's actions to DialogController's On... handlers and carries out
// these requests. Texts are UTF-8. Every call arrives on the dialog thread, except
// PostToDialogThread, which workers call.
class DialogView : public AnnounceTimerControl {
  public:
    virtual ~DialogView() = default;

    // The text of an edit box: IDC_STATUS or one of the four number boxes.
    virtual std::string ControlText(ControlId id) const = 0;
    virtual void SetControlText(ControlId id, const std::string& text) = 0;

    // The check state of a radio button or a kind check box. The controller only ever checks a
    // radio button whose partners are unchecked, so views need not clear the others themselves.
    virtual bool IsChecked(ControlId id) const = 0;
    virtual void SetChecked(ControlId id, bool checked) = 0;

    // A drop-down list (IDC_LANGUAGE, IDC_DISTANCE_UNIT, IDC_HEIGHT_UNIT): its entries in order,
    // and the one chosen, by its place in them (-1: none).
    virtual void SetListEntries(ControlId id, const std::vector<std::string>& entries) = 0;
    virtual std::int32_t ChosenEntry(ControlId id) const = 0;
    virtual void ChooseEntry(ControlId id, std::int32_t index) = 0;

    // Shows or hides a control; a hidden control takes no input.
    virtual void ShowControl(ControlId id, bool shown) = 0;
    // Lets a shown control take input or greys it out.
    virtual void EnableControl(ControlId id, bool enabled) = 0;
    // A note for the pilot in the notice place, beside the announcements, never as one.
    virtual void ShowNotice(const std::string& notice) = 0;

    // A modal message box with an exclamation icon and OK, titled with the application's name;
    // returns once the user has dismissed it.
    virtual void ShowValidationMessage(const std::string& message) = 0;
    // Gives an edit box the keyboard focus with its whole text selected.
    virtual void FocusAndSelectAll(ControlId id) = 0;

    // The repeating announcement timer (identifier 1), from AnnounceTimerControl: each expiry
    // must call DialogController::OnAnnounceTimer on the dialog thread.

    // Closes the modal dialog with this result. The view calls DialogController::OnDestroy when
    // the window goes away (it may do so from inside this call).
    virtual void EndDialog(DialogResult result) = 0;

    // Tells the user "Cannot open data file!", waits for OK, then lets them choose a file to
    // open. Returns the chosen path in the narrow form files are opened with, or nullopt when
    // they cancel. Modal; runs on the dialog thread, asked for by DialogController.
    virtual std::optional<std::string> AskForDataFile(const std::string& failedFileName) = 0;

    // Thread-safe, never waits: runs task later on the dialog thread, after the handler now
    // running has returned (a queued call, like a posted window message). Tasks posted after the
    // window has gone may be dropped, and none may run once the controller has been destroyed.
    virtual void PostToDialogThread(std::function<void()> task) = 0;
};

}  // namespace lumeridan
