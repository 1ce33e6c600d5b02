#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/controller/DialogThreadPrompt.h"
#include "app/controller/LinkSession.h"
#include "app/controller/SettingsForm.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// What every front-end puts together around one link session, whatever shows it (the dialogs'
// views, the console): the settings form, the session that applies it, the data-file prompt
// asked on the front-end's thread, and the status notices handed to that thread. The front-end
// plays the dialog thread: every call but the posts comes from it.
class SettingsSession {
  public:
    SettingsSession(SessionServices services, AnnounceTimerControl& timer, StatusChannel& status,
                    DialogThreadPrompt::Post post, DialogThreadPrompt::Ask ask);
    // Ends the run and stops listening if the front-end never did.
    ~SettingsSession();
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    // Told of every status on the worker's thread, in step with its lines (the flight log's
    // flights follow the connection). Set before ListenToStatus.
    void SetStatusListener(StatusChannel::Notifier listener) {
        statusListener_ = std::move(listener);
    }
    // From now on each status also reaches shown on the front-end's thread.
    void ListenToStatus(std::function<void(const LinkStatus& status)> shown);
    void StopListening();

    // The form's fields and the choices applied: the block written, a new run started.
    DialogSettings Apply(LinkMode link, bool frontOnly, std::uint32_t kindMask);
    // Stops the timer and the run and waits for it to end. Only the first call acts.
    void End() { session_.End(); }

    SettingsForm& Form() { return form_; }
    const SettingsForm& Form() const { return form_; }
    LinkSession& Session() { return session_; }
    const LinkSession& Session() const { return session_; }
    DataFilePrompt& Prompt() { return prompt_; }

  private:
    StatusChannel& status_;
    DialogThreadPrompt::Post post_;
    StatusChannel::Notifier statusListener_;
    DialogThreadPrompt prompt_;
    SettingsForm form_;
    LinkSession session_;
};

}  // namespace lumeridan
