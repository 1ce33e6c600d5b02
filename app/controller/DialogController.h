#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/controller/DialogView.h"
#include "app/controller/SettingsSession.h"
#include "core/DataFilePrompt.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// The settings dialog apart from drawing: a settings form read from the view's boxes, a link
// session that applies it, and the status line. Views (Qt, Win32) own one, call its On...
// handlers on the dialog thread and carry out what it asks through DialogView.
class DialogController {
  public:
    DialogController(DialogView& view, SessionServices services, StatusChannel& status);
    // Ends the worker if the view never called OnDestroy (views should: a worker's last status
    // notice still reaches the view while it ends).
    ~DialogController();
    DialogController(const DialogController&) = delete;
    DialogController& operator=(const DialogController&) = delete;

    // The values the dialog opens with instead of the defaults (the settings kept from an
    // earlier run); call before OnInitDialog. Their numbers must lie within the boxes' bounds.
    void SetStartSettings(const DialogSettings& start);
    // Hears the settings of each accepted "&Set!", after they were applied.
    void SetAcceptedListener(std::function<void(const DialogSettings&)> listener);

    // The window exists: loads the boxes from the start settings, hides the links the program
    // lacks, ticks the start link (or the first link offered when the program lacks it), the
    // search direction and the kinds, and starts receiving status notices. The view then
    // focuses IDC_SCAN_RANGE.
    void OnInitDialog();
    // "&Set!": validates, applies the settings, hands over to a new worker, starts (or restarts)
    // the timer.
    void OnSetClicked();
    // The announcement timer fired: raises tickPending.
    void OnAnnounceTimer() { session_.Session().OnAnnounceTimer(); }
    // "Say it now", or any other way the pilot asks: the next line now from the running link;
    // without one, "Not connected" in the notice place.
    void OnAsk();
    // A worker published text: shows it in the status line. The number boxes keep what the pilot
    // may be typing.
    void OnStatusChanged(const std::string& text);
    // Told of every status on the worker's thread, in step with its lines (the flight log's
    // flights follow the connection). Set before OnInitDialog.
    void SetStatusListener(StatusChannel::Notifier listener) {
        session_.SetStatusListener(std::move(listener));
    }
    // OK (Enter outside a push button): applies as "&Set!" does, refusals and all. The dialog
    // stays open: a pilot confirming a number must not end the program.
    void OnOk() { OnSetClicked(); }
    // Cancel (Escape, close box): ends the dialog without validation.
    void OnCancel();
    // The window is going away: stops the timer, stops the worker and waits for it to end.
    // Only the first call acts.
    void OnDestroy();

    // Field exchange: loading writes every field into its box; saving reads and checks the boxes
    // in order, stops at the first refusal (message, focus, selection) and returns false then.
    void LoadFields();
    bool SaveFields();

    // The data-file prompt for the landmark core: asks on the dialog thread and gives way as soon
    // as the worker is told to stop, which counts as a cancel.
    DataFilePrompt& Prompt() { return session_.Prompt(); }

    bool OffersLink(LinkMode mode) const { return session_.Session().Offers(mode); }
    bool HasWorker() const { return session_.Session().HasWorker(); }
    const SettingsForm& Form() const { return session_.Form(); }
    std::int32_t TimerId() const { return session_.Session().m_timerId; }

    std::string m_status;

  private:
    LinkMode ChosenLink() const;
    // The choice for mode, or the default one where the program lacks it.
    const LinkChoice& ChoiceFor(LinkMode mode) const;
    // FSUIPC where the program has it, as the dialog has always started.
    const LinkChoice& DefaultChoice() const;

    DialogView& view_;
    DialogSettings start_;
    std::function<void(const DialogSettings&)> accepted_;
    SettingsSession session_;
    bool destroyed_ = false;
};

}  // namespace lumeridan
