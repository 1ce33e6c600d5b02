#include "app/controller/SettingsSession.h"

namespace lumeridan {

SettingsSession::SettingsSession(SessionServices services, AnnounceTimerControl& timer,
                                 StatusChannel& status, DialogThreadPrompt::Post post,
                                 DialogThreadPrompt::Ask ask)
    : status_(status),
      post_(post),
      prompt_(std::move(post), std::move(ask)),
      session_(std::move(services), timer) {}

SettingsSession::~SettingsSession() {
    End();
    StopListening();
}

void SettingsSession::ListenToStatus(std::function<void(const LinkStatus& status)> shown) {
    status_.SetNotifier([this, shown = std::move(shown)](const LinkStatus& status) {
        if (statusListener_) {
            statusListener_(status);
        }
        post_([shown, status] { shown(status); });
    });
}

void SettingsSession::StopListening() {
    status_.SetNotifier(nullptr);
}

DialogSettings SettingsSession::Apply(LinkMode link, bool frontOnly, std::uint32_t kindMask) {
    const DialogSettings applied = form_.Settings(link, frontOnly, kindMask);
    session_.Apply(applied);
    return applied;
}

}  // namespace lumeridan
