#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/controller/DialogControls.h"
#include "app/controller/WorkerHandOver.h"
#include "core/AnnouncerSettings.h"
#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"

// One link the program offers: its linkMode, the dialogs' radio button and the worker that
// serves it until stopRequested.
struct LinkChoice {
    LinkMode mode;
    ControlId button;
    WorkerEntry worker;
};

// The repeating announcement timer, as a front-end provides it: each expiry must reach
// LinkSession::OnAnnounceTimer on the dialog thread.
class AnnounceTimerControl {
  public:
    virtual ~AnnounceTimerControl() = default;
    // Returns the timer's identifier, 0 or greater; 0 also reports a timer that could not start.
    virtual std::int32_t StartAnnounceTimer(std::int32_t intervalMs) = 0;
    virtual void StopAnnounceTimer(std::int32_t timerId) = 0;
};

// What a link session works on. The program passes the process-wide objects; tests their own.
struct SessionServices {
    LinkFlags& flags;
    AnnouncerSettings& settings;
    Sleeper& sleeper;  // the 150 ms hand-over pauses on the dialog thread
    std::vector<LinkChoice> links;
    // Called right after each stop is raised, for waits outside the links (a data-file question).
    std::function<void()> onStopRaised = {};
};

// Applying settings and running the one link worker and the announcement timer that serve
// them. Every call comes from the dialog thread.
class LinkSession {
  public:
    LinkSession(SessionServices services, AnnounceTimerControl& timer);
    // Ends the worker if End was never called.
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Writes the settings block, hands over from the running worker to one for settings'
    // linkMode, starts the timer on the first call and restarts it when the period changed.
    void Apply(const DialogSettings& settings);
    // The announcement timer fired: raises tickPending.
    void OnAnnounceTimer();
    // Stops the timer, stops the worker and waits for it to end. Only the first call acts.
    void End();

    // The program's links, in the order they are offered.
    const std::vector<LinkChoice>& Links() const { return services_.links; }
    bool Offers(LinkMode mode) const;
    // Whether a worker was started and not yet told to stop for good.
    bool HasWorker() const { return m_workerThread.HasWorker(); }

    std::int32_t m_timerId = -1;

  private:
    const WorkerEntry& WorkerFor(LinkMode mode) const;
    void RaiseStop();
    void StartTimer(std::int32_t periodSec);

    SessionServices services_;
    AnnounceTimerControl& timer_;
    WorkerHandOver m_workerThread;
    std::int32_t timerPeriodSec_ = -1;
    bool ended_ = false;
};
