#include "app/cli/ConsoleSession.h"

#include <chrono>
#include <map>
#include <string>

namespace lumeridan {

namespace {

constexpr std::int32_t kTimerId = 1;

}  // namespace

ConsoleSession::ConsoleSession(SessionServices services, StatusChannel& status,
                               ConsoleOutput& output, DialogThreadPrompt::Ask askForDataFile)
    : output_(output),
      session_(
          std::move(services), *this, status,
          [this](std::function<void()> task) { dialogThread_.Post(std::move(task)); },
          std::move(askForDataFile)) {}

ConsoleSession::~ConsoleSession() {
    session_.End();
    session_.StopListening();
    // Nothing queued may reach the session once it starts to go away.
    dialogThread_.Close();
}

std::optional<FieldRefusal> ConsoleSession::Start(const CliOptions& options) {
    exitOnQuit_ = options.exitOnQuit;
    // The fields not given keep their defaults, as untouched boxes of the dialog do.
    std::map<SettingField, std::string> texts;
    session_.Form().Load(
        [&texts](SettingField field, const std::string& text) { texts[field] = text; });
    for (const auto& [field, text] : options.fieldTexts) {
        texts[field] = text;
    }
    const std::optional<FieldRefusal> refusal =
        session_.Form().Save([&texts](SettingField field) { return texts[field]; });
    if (refusal) {
        return refusal;
    }
    session_.Form().m_wording = options.wording;
    session_.ListenToStatus([this](const LinkStatus& status) { OnStatus(status); });
    session_.Apply(options.link, options.frontOnly, options.kindMask);
    return std::nullopt;
}

void ConsoleSession::OnStatus(const LinkStatus& status) {
    // The worker may find its simulator again before it is ended: the run ends on the loss.
    if (leaving_) {
        return;
    }
    if (status.text != statusShown_) {
        output_.Status(status.text);
        statusShown_ = status.text;
    }
    if (exitOnQuit_ && status.state == LinkState::Lost) {
        leaving_ = true;
        dialogThread_.Quit();
    }
}

void ConsoleSession::Run() {
    dialogThread_.RunUntilQuit();
    session_.End();
    // The worker's last notices, posted while it ended.
    dialogThread_.RunPending();
    session_.StopListening();
    dialogThread_.Close();
}

void ConsoleSession::Ask() {
    dialogThread_.Post([this] {
        if (!session_.Session().Ask()) {
            output_.Notice(kNotConnectedNotice);
        }
    });
}

std::int32_t ConsoleSession::StartAnnounceTimer(std::int32_t intervalMs) {
    timer_ = std::make_unique<AnnounceTimer>(std::chrono::milliseconds(intervalMs), [this] {
        if (!tickQueued_.exchange(true)) {
            dialogThread_.Post([this] {
                tickQueued_ = false;
                session_.Session().OnAnnounceTimer();
            });
        }
    });
    return kTimerId;
}

void ConsoleSession::StopAnnounceTimer(std::int32_t) {
    timer_.reset();
}

}  // namespace lumeridan
