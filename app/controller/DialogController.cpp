#include "app/controller/DialogController.h"

#include <array>
#include <chrono>

#include "app/controller/IntegerField.h"

namespace {

constexpr std::chrono::milliseconds kHandOverPause{150};

// One number box, its field and its bounds, in the order the boxes are exchanged.
struct NumberBox {
    ControlId id;
    std::int32_t DialogController::*field;
    std::int32_t minimum;
    std::int32_t maximum;
};

constexpr std::array<NumberBox, 4> kNumberBoxes{{
    {IDC_SCAN_RANGE, &DialogController::m_scanRangeNm, 0, 500},
    {IDC_SUPPRESS_BELOW, &DialogController::m_suppressBelowFt, 0, 60000},
    {IDC_PERIOD, &DialogController::m_periodSec, 0, 36000},
    {IDC_DISPLAY_TIME, &DialogController::m_displaySec, 0, 36000},
}};

// A link's radio button, the linkMode it gives and the worker that serves it.
struct LinkChoice {
    ControlId button;
    LinkMode mode;
    WorkerEntry DialogServices::*worker;
};

// FSUIPC comes last: it is the link when no other button is ticked.
constexpr std::array<LinkChoice, 3> kLinkChoices{{
    {IDC_LINK_SIMCONNECT, LinkSimConnect, &DialogServices::simConnectWorker},
    {IDC_LINK_FLIGHTGEAR, LinkFlightGear, &DialogServices::flightGearWorker},
    {IDC_LINK_FSUIPC, LinkFsuipc, &DialogServices::fsuipcWorker},
}};

}  // namespace

DialogController::DialogController(DialogView& view, DialogServices services)
    : view_(view),
      services_(std::move(services)),
      prompt_(view, services_.flags),
      m_workerThread(services_.flags) {}

DialogController::~DialogController() {
    if (!destroyed_) {
        EndWorkers();
    }
}

void DialogController::OnInitDialog() {
    LoadFields();
    m_timerId = -1;
    services_.status.SetNotifier([this](const std::string& text) {
        view_.PostToDialogThread([this, text] { OnStatusChanged(text); });
    });
    view_.ShowControl(IDC_LINK_FLIGHTGEAR, OffersLink(LinkFlightGear));
    view_.SetChecked(IDC_LINK_FSUIPC, true);
    view_.SetChecked(IDC_FRONT_ONLY, true);
    for (const KindBox& box : kKindBoxes) {
        view_.SetChecked(box.id, true);
    }
}

void DialogController::LoadFields() {
    view_.SetControlText(IDC_STATUS, m_status);
    for (const NumberBox& box : kNumberBoxes) {
        view_.SetControlText(box.id, std::to_string(this->*box.field));
    }
}

bool DialogController::SaveFields() {
    m_status = view_.ControlText(IDC_STATUS);
    for (const NumberBox& box : kNumberBoxes) {
        const IntegerFieldCheck check =
            CheckIntegerField(view_.ControlText(box.id), box.minimum, box.maximum);
        if (!check.accepted) {
            view_.ShowValidationMessage(check.message);
            view_.FocusAndSelectAll(box.id);
            return false;
        }
        this->*box.field = check.value;
    }
    return true;
}

std::uint32_t DialogController::KindMask() const {
    std::uint32_t mask = 0;
    for (const KindBox& box : kKindBoxes) {
        if (view_.IsChecked(box.id)) {
            mask += box.bit;
        }
    }
    return mask;
}

bool DialogController::OffersLink(LinkMode mode) const {
    for (const LinkChoice& choice : kLinkChoices) {
        if (choice.mode == mode) {
            return static_cast<bool>(services_.*choice.worker);
        }
    }
    return false;
}

const WorkerEntry& DialogController::ChosenWorker(std::int32_t linkMode) const {
    for (const LinkChoice& choice : kLinkChoices) {
        if (choice.mode == linkMode) {
            return services_.*choice.worker;
        }
    }
    return services_.fsuipcWorker;
}

LinkMode DialogController::ChosenLink() const {
    for (const LinkChoice& choice : kLinkChoices) {
        // A link the program lacks cannot be chosen, even where a view showed its button.
        if (view_.IsChecked(choice.button) && OffersLink(choice.mode)) {
            return choice.mode;
        }
    }
    return LinkFsuipc;
}

DialogSettings DialogController::GatherSettings() const {
    DialogSettings values;
    values.linkMode = ChosenLink();
    values.scanRangeNm = m_scanRangeNm;
    values.frontOnly = view_.IsChecked(IDC_FRONT_ONLY) ? 1 : 0;
    values.suppressBelowFt = m_suppressBelowFt;
    values.periodSec = m_periodSec;
    values.displaySec = m_displaySec;
    values.kindMask = KindMask();
    return values;
}

void DialogController::RaiseStop() {
    m_workerThread.RequestStop();
    prompt_.WakeWaiters();
}

void DialogController::OnSetClicked() {
    if (!SaveFields()) {
        return;
    }
    const DialogSettings values = GatherSettings();
    services_.settings.Apply(values);
    if (m_workerThread.HasWorker()) {
        RaiseStop();
        services_.sleeper.Sleep(kHandOverPause);
        m_workerThread.Forget();
    }
    // The new thread lowers stopRequested itself, once the previous worker has ended.
    m_workerThread.Start(ChosenWorker(values.linkMode));
    if (m_timerId < 0) {
        m_timerId = view_.StartAnnounceTimer(m_periodSec * 1000);
    }
}

void DialogController::OnAnnounceTimer() {
    services_.flags.tickPending = true;
}

void DialogController::OnStatusChanged(const std::string& text) {
    m_status = text;
    LoadFields();
}

void DialogController::OnOk() {
    if (SaveFields()) {
        view_.EndDialog(DialogResult::Ok);
    }
}

void DialogController::OnCancel() {
    view_.EndDialog(DialogResult::Cancel);
}

void DialogController::OnDestroy() {
    if (destroyed_) {
        return;
    }
    if (m_timerId >= 0) {
        view_.StopAnnounceTimer(m_timerId);
        m_timerId = -1;
    }
    EndWorkers();
}

void DialogController::EndWorkers() {
    destroyed_ = true;
    RaiseStop();
    services_.sleeper.Sleep(kHandOverPause);
    m_workerThread.Forget();
    // The process tears down the core and the links after this, so no worker may outlive it.
    // The stop reaches every wait of a worker; only an exchange already under way finishes.
    m_workerThread.Join();
    services_.status.SetNotifier(nullptr);
}
