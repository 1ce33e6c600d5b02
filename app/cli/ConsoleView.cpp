#include "app/cli/ConsoleView.h"

#include <utility>

ConsoleView::ConsoleView(ConsoleOutput& output, TaskQueue& dialogThread,
                         std::function<void()> onAnnounceTimer, FileAsker askForDataFile)
    : output_(output),
      dialogThread_(dialogThread),
      onAnnounceTimer_(std::move(onAnnounceTimer)),
      askForDataFile_(std::move(askForDataFile)) {}

std::string ConsoleView::ControlText(ControlId id) const {
    const auto text = texts_.find(id);
    return text != texts_.end() ? text->second : std::string();
}

void ConsoleView::SetControlText(ControlId id, const std::string& text) {
    if (id == IDC_STATUS && text != ControlText(IDC_STATUS)) {
        output_.Status(text);
    }
    texts_[id] = text;
}

bool ConsoleView::IsChecked(ControlId id) const {
    const auto check = checks_.find(id);
    return check != checks_.end() && check->second;
}

void ConsoleView::SetChecked(ControlId id, bool checked) {
    checks_[id] = checked;
}

void ConsoleView::ShowValidationMessage(const std::string& message) {
    pendingMessage_ = message;
}

void ConsoleView::FocusAndSelectAll(ControlId id) {
    if (!refusal_) {
        refusal_ = FieldRefusal{id, pendingMessage_};
    }
}

std::optional<FieldRefusal> ConsoleView::TakeRefusal() {
    return std::exchange(refusal_, std::nullopt);
}

std::int32_t ConsoleView::StartAnnounceTimer(std::int32_t intervalMs) {
    timer_ = std::make_unique<AnnounceTimer>(std::chrono::milliseconds(intervalMs), [this] {
        if (!tickQueued_.exchange(true)) {
            dialogThread_.Post([this] {
                tickQueued_ = false;
                onAnnounceTimer_();
            });
        }
    });
    return kTimerId;
}

void ConsoleView::StopAnnounceTimer(std::int32_t) {
    timer_.reset();
}

void ConsoleView::EndDialog(DialogResult) {
    dialogThread_.Quit();
}

std::optional<std::string> ConsoleView::AskForDataFile(const std::string& failedFileName) {
    return askForDataFile_(failedFileName);
}

void ConsoleView::PostToDialogThread(std::function<void()> task) {
    dialogThread_.Post(std::move(task));
}
