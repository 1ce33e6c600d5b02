#include "tests/app/controller/FakeDialogView.h"

namespace lumeridan {

std::string FakeDialogView::ControlText(ControlId id) const {
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}

void FakeDialogView::SetControlText(ControlId id, const std::string& text) {
    texts[id] = text;
}

bool FakeDialogView::IsChecked(ControlId id) const {
    const auto found = checks.find(id);
    return found != checks.end() && found->second;
}

void FakeDialogView::SetChecked(ControlId id, bool checked) {
    checks[id] = checked;
}

void FakeDialogView::SetListEntries(ControlId id, const std::vector<std::string>& entries) {
    lists[id] = entries;
    chosen[id] = -1;
}

std::int32_t FakeDialogView::ChosenEntry(ControlId id) const {
    const auto found = chosen.find(id);
    return found == chosen.end() ? -1 : found->second;
}

void FakeDialogView::ChooseEntry(ControlId id, std::int32_t index) {
    chosen[id] = index;
}

void FakeDialogView::ShowControl(ControlId id, bool isShown) {
    shown[id] = isShown;
}

void FakeDialogView::ShowValidationMessage(const std::string& message) {
    messages.push_back(message);
}

void FakeDialogView::FocusAndSelectAll(ControlId id) {
    focused.push_back(id);
}

void FakeDialogView::EnableControl(ControlId id, bool enable) {
    enabled[id] = enable;
}

void FakeDialogView::ShowNotice(const std::string& notice) {
    notices.push_back(notice);
}

std::int32_t FakeDialogView::StartAnnounceTimer(std::int32_t intervalMs) {
    timerIntervals.push_back(intervalMs);
    return timerIdToReturn;
}

void FakeDialogView::StopAnnounceTimer(std::int32_t timerId) {
    stoppedTimers.push_back(timerId);
}

void FakeDialogView::EndDialog(DialogResult result) {
    endings.push_back(result);
}

std::optional<std::string> FakeDialogView::AskForDataFile(const std::string& failedFileName) {
    askedFiles.push_back(failedFileName);
    return fileToChoose;
}

void FakeDialogView::PostToDialogThread(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
}

std::size_t FakeDialogView::RunPosted() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        task();
    }
    return tasks.size();
}

std::size_t FakeDialogView::PostedCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

}  // namespace lumeridan
