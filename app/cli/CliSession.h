#pragma once

#include <optional>

#include "app/cli/CliOptions.h"
#include "app/cli/ConsoleOutput.h"
#include "app/cli/ConsoleView.h"
#include "app/cli/TaskQueue.h"
#include "app/controller/DialogController.h"
#include "app/controller/DialogServices.h"

// Puts the command line's settings into the dialog's controls.
void ApplyOptions(const CliOptions& options, DialogView& view);

// One run of the console program over the dialog controller: the calling thread is the dialog
// thread from Start to the end of Run.
class CliSession {
  public:
    CliSession(DialogServices services, ConsoleOutput& output,
               ConsoleView::FileAsker askForDataFile);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Initialises the dialog, fills its controls from options and presses "&Set!". Returns the
    // refused box, in which case nothing has been started.
    std::optional<FieldRefusal> Start(const CliOptions& options);
    // Serves the dialog thread until End, or until the worker ends by itself when options asked
    // to exit on the simulator's quit; then closes like the dialog: timer stopped, worker ended.
    void Run();
    // Any thread.
    void End() { dialogThread_.Quit(); }

    DataFilePrompt& Prompt() { return controller_.Prompt(); }
    const DialogController& Controller() const { return controller_; }

  private:
    WorkerEntry ReportingEnd(WorkerEntry worker);
    void OnWorkerEnded();

    TaskQueue dialogThread_;
    ConsoleView view_;
    DialogController controller_;
    bool exitOnQuit_ = false;
};
