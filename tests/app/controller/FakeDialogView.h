#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/DialogView.h"

namespace lumeridan {

// A view without windows: boxes are strings, check states are flags, and everything the
// controller asks for is recorded. Posted tasks wait in a queue until the test runs them, as they
// would wait for the dialog thread's next turn.
class FakeDialogView final : public DialogView {
  public:
    std::string ControlText(ControlId id) const override;
    void SetControlText(ControlId id, const std::string& text) override;
    bool IsChecked(ControlId id) const override;
    void SetChecked(ControlId id, bool checked) override;
    void SetListEntries(ControlId id, const std::vector<std::string>& entries) override;
    std::int32_t ChosenEntry(ControlId id) const override;
    void ChooseEntry(ControlId id, std::int32_t index) override;
    void ShowControl(ControlId id, bool shown) override;
    void EnableControl(ControlId id, bool enabled) override;
    void ShowNotice(const std::string& notice) override;
    void ShowValidationMessage(const std::string& message) override;
    void FocusAndSelectAll(ControlId id) override;
    std::int32_t StartAnnounceTimer(std::int32_t intervalMs) override;
    void StopAnnounceTimer(std::int32_t timerId) override;
    void EndDialog(DialogResult result) override;
    std::optional<std::string> AskForDataFile(const std::string& failedFileName) override;
    void PostToDialogThread(std::function<void()> task) override;

    // Runs the tasks posted so far, in order; returns how many ran.
    std::size_t RunPosted();
    std::size_t PostedCount() const;

    std::map<ControlId, std::string> texts;
    std::map<ControlId, bool> checks;
    std::map<ControlId, bool> shown;    // controls shown or hidden since creation
    std::map<ControlId, bool> enabled;  // controls enabled or greyed out since creation
    std::vector<std::string> notices;
    std::map<ControlId, std::vector<std::string>> lists;
    std::map<ControlId, std::int32_t> chosen;  // by the entry's place
    std::vector<std::string> messages;
    std::vector<ControlId> focused;
    std::vector<std::int32_t> timerIntervals;
    std::vector<std::int32_t> stoppedTimers;
    std::int32_t timerIdToReturn = 1;
    std::vector<DialogResult> endings;
    std::vector<std::string> askedFiles;
    std::optional<std::string> fileToChoose;

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace lumeridan
