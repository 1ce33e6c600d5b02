#include "app/cli/CliSession.h"

void ApplyOptions(const CliOptions& options, DialogView& view) {
    for (ControlId button : {IDC_LINK_SIMCONNECT, IDC_LINK_FSUIPC, IDC_LINK_FLIGHTGEAR}) {
        view.SetChecked(button, options.linkButton == button);
    }
    view.SetChecked(IDC_FRONT_ONLY, options.searchButton == IDC_FRONT_ONLY);
    view.SetChecked(IDC_FRONT_AND_BACK, options.searchButton == IDC_FRONT_AND_BACK);
    for (const KindBox& box : kKindBoxes) {
        view.SetChecked(box.id, (options.kindBits & box.bit) != 0);
    }
    for (const auto& [box, text] : options.boxTexts) {
        view.SetControlText(box, text);
    }
}

CliSession::CliSession(DialogServices services, ConsoleOutput& output,
                       ConsoleView::FileAsker askForDataFile)
    : view_(
          output, dialogThread_, [this] { controller_.OnAnnounceTimer(); },
          std::move(askForDataFile)),
      controller_(view_, DialogServices{services.flags, services.status, services.settings,
                                        services.sleeper,
                                        ReportingEnd(std::move(services.simConnectWorker)),
                                        ReportingEnd(std::move(services.fsuipcWorker)),
                                        ReportingEnd(std::move(services.flightGearWorker))}) {}

CliSession::~CliSession() {
    // Nothing queued may reach the controller or the view once they start to go away.
    dialogThread_.Close();
}

WorkerEntry CliSession::ReportingEnd(WorkerEntry worker) {
    if (!worker) {
        return {};  // a link the program lacks stays absent
    }
    return [this, worker = std::move(worker)] {
        worker();
        dialogThread_.Post([this] { OnWorkerEnded(); });
    };
}

void CliSession::OnWorkerEnded() {
    // The only worker ends by itself only when the simulator has quit; every other end is the
    // program's own stop, which has already left the loop.
    if (exitOnQuit_) {
        dialogThread_.Quit();
    }
}

std::optional<FieldRefusal> CliSession::Start(const CliOptions& options) {
    exitOnQuit_ = options.exitOnQuit;
    controller_.OnInitDialog();
    ApplyOptions(options, view_);
    controller_.OnSetClicked();
    return view_.TakeRefusal();
}

void CliSession::Run() {
    dialogThread_.RunUntilQuit();
    controller_.OnDestroy();
    // The worker's last notices, posted while it ended.
    dialogThread_.RunPending();
    dialogThread_.Close();
}
