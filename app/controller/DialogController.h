#pragma once

#include <cstdint>
#include <string>

#include "app/controller/DialogServices.h"
#include "app/controller/DialogThreadPrompt.h"
#include "app/controller/DialogView.h"
#include "app/controller/WorkerHandOver.h"
#include "core/DataFilePrompt.h"

// Everything the settings dialog does apart from drawing: field exchange and validation, "&Set!",
// the announcement timer, the status line and the hand-over between link workers. Views (Qt,
// Win32, console) own one, call its On... handlers on the dialog thread and carry out what it
// asks through DialogView.
class DialogController {
  public:
    DialogController(DialogView& view, DialogServices services);
    // Ends the worker if the view never called OnDestroy (views should: a worker's last status
    // notice still reaches the view while it ends).
    ~DialogController();
    DialogController(const DialogController&) = delete;
    DialogController& operator=(const DialogController&) = delete;

    // The window exists: loads the boxes from the fields, hides the links the program lacks,
    // ticks FSUIPC, "Front Only" and the six kinds, and starts receiving status notices. The view
    // then focuses IDC_SCAN_RANGE.
    void OnInitDialog();
    // "&Set!": validates, writes the settings block, hands over to a new worker, starts the timer
    // on the first accepted press.
    void OnSetClicked();
    // The announcement timer fired: raises tickPending.
    void OnAnnounceTimer();
    // A worker published text: shows it and reloads every box from its field.
    void OnStatusChanged(const std::string& text);
    // OK (Enter outside a push button): validates, then ends the dialog; stays open on a refusal.
    void OnOk();
    // Cancel (Escape, close box): ends the dialog without validation.
    void OnCancel();
    // The window is going away: stops the timer, stops the worker and waits for it to end.
    // Only the first call acts.
    void OnDestroy();

    // Field exchange. Loading writes every field into its box. Saving reads and checks the boxes
    // in order, stops at the first refusal (message, focus, selection) and returns false then.
    void LoadFields();
    bool SaveFields();

    // The data-file prompt for the landmark core: asks on the dialog thread and gives way as soon
    // as the worker is told to stop, which counts as a cancel.
    DataFilePrompt& Prompt() { return prompt_; }

    // Whether the program has a worker for this link; the dialog offers only those it has.
    bool OffersLink(LinkMode mode) const;

    // Whether a worker was started and not yet told to stop for good (the worker thread handle).
    bool HasWorker() const { return m_workerThread.HasWorker(); }

    std::string m_status;
    std::int32_t m_timerId = -1;
    std::int32_t m_scanRangeNm = 100;
    std::int32_t m_suppressBelowFt = 10000;
    std::int32_t m_periodSec = 120;
    std::int32_t m_displaySec = 10;

  private:
    LinkMode ChosenLink() const;
    const WorkerEntry& ChosenWorker(std::int32_t linkMode) const;
    DialogSettings GatherSettings() const;
    std::uint32_t KindMask() const;
    void RaiseStop();
    void EndWorkers();

    DialogView& view_;
    DialogServices services_;
    DialogThreadPrompt prompt_;
    WorkerHandOver m_workerThread;
    bool destroyed_ = false;
};
