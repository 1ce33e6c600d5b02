#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/AnnounceTimer.h"
#include "app/cli/ConsoleOutput.h"
#include "app/cli/TaskQueue.h"
#include "app/controller/DialogView.h"

// A box that the field exchange refused, and why.
struct FieldRefusal {
    ControlId box;
    std::string message;
};

// The settings dialog without a window: the boxes and buttons are filled from the command line,
// the status line goes to the console as it changes, the timer is a thread, and work posted to
// the dialog thread runs on the main thread's task queue.
class ConsoleView final : public DialogView {
  public:
    using FileAsker = std::function<std::optional<std::string>(const std::string& failedFile)>;

    // onAnnounceTimer runs on the dialog thread at each expiry of the timer; askForDataFile
    // answers the data-file prompt there.
    ConsoleView(ConsoleOutput& output, TaskQueue& dialogThread,
                std::function<void()> onAnnounceTimer, FileAsker askForDataFile);

    std::string ControlText(ControlId id) const override;
    void SetControlText(ControlId id, const std::string& text) override;
    bool IsChecked(ControlId id) const override;
    void SetChecked(ControlId id, bool checked) override;
    // Nothing to show: the command line names a link the program lacks only to be refused.
    void ShowControl(ControlId, bool) override {}
    void ShowValidationMessage(const std::string& message) override;
    void FocusAndSelectAll(ControlId id) override;
    std::int32_t StartAnnounceTimer(std::int32_t intervalMs) override;
    void StopAnnounceTimer(std::int32_t timerId) override;
    void EndDialog(DialogResult result) override;
    std::optional<std::string> AskForDataFile(const std::string& failedFileName) override;
    void PostToDialogThread(std::function<void()> task) override;

    // The first refusal since the last call, if any.
    std::optional<FieldRefusal> TakeRefusal();

  private:
    static constexpr std::int32_t kTimerId = 1;

    ConsoleOutput& output_;
    TaskQueue& dialogThread_;
    std::function<void()> onAnnounceTimer_;
    FileAsker askForDataFile_;
    std::map<ControlId, std::string> texts_;
    std::map<ControlId, bool> checks_;
    std::string pendingMessage_;
    std::optional<FieldRefusal> refusal_;
    // Set while an expiry waits in the queue, so a slow dialog thread gets one, not a backlog.
    std::atomic<bool> tickQueued_{false};
    std::unique_ptr<AnnounceTimer> timer_;
};
