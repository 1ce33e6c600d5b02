#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "app/cli/AnnounceTimer.h"
#include "app/cli/CliOptions.h"
#include "app/cli/ConsoleOutput.h"
#include "app/controller/SettingsSession.h"
#include "app/controller/TaskQueue.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// One run of the console program: the options checked as the dialog checks its boxes, one link
// session, the status line on the console. The calling thread plays the dialog's thread from
// Start to the end of Run; what workers post to it runs there.
class ConsoleSession final : private AnnounceTimerControl {
  public:
    ConsoleSession(SessionServices services, StatusChannel& status, ConsoleOutput& output,
                   DialogThreadPrompt::Ask askForDataFile);
    ~ConsoleSession() override;
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Checks the number options and starts the chosen link with the timer. Returns the refused
    // box, in which case nothing has been started.
    std::optional<FieldRefusal> Start(const CliOptions& options);
    // Serves the dialog thread until End, or until the simulator has gone when the options asked
    // to exit then; then ends like the dialog: timer stopped, worker ended.
    void Run();
    // Any thread.
    void End() { dialogThread_.Quit(); }
    // Any thread: the pilot asked for a line now (Enter, the web page).
    void Ask();

    // Told of every status on the worker's thread, in step with its lines (the flight log's
    // flights follow the connection). Set before Start.
    void SetStatusListener(StatusChannel::Notifier listener) {
        session_.SetStatusListener(std::move(listener));
    }

    DataFilePrompt& Prompt() { return session_.Prompt(); }
    const LinkSession& Session() const { return session_.Session(); }

  private:
    std::int32_t StartAnnounceTimer(std::int32_t intervalMs) override;
    void StopAnnounceTimer(std::int32_t timerId) override;
    void OnStatus(const LinkStatus& status);

    ConsoleOutput& output_;
    TaskQueue dialogThread_;
    SettingsSession session_;
    std::unique_ptr<AnnounceTimer> timer_;
    // Set while an expiry waits in the queue, so a slow dialog thread gets one, not a backlog.
    std::atomic<bool> tickQueued_{false};
    std::string statusShown_;
    bool exitOnQuit_ = false;
    bool leaving_ = false;  // the link was lost and the options asked to end then
};

}  // namespace lumeridan
