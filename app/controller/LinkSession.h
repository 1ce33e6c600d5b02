#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"
#include "links/common/LinkRun.h"

namespace lumeridan {

// A link's whole run with the settings it started with: returns once stop is requested.
using LinkWork = std::function<void(const AnnouncerSettings& settings, std::stop_token stop)>;

// One link the program offers: its linkMode and the work of its run.
struct LinkChoice {
    LinkMode mode;
    LinkWork work;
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

// What a link session works on. The program passes its own objects; tests their own.
struct SessionServices {
    LinkFlags& flags;
    AnnouncerSettings& settings;  // the block each "&Set!" writes
    Sleeper& sleeper;             // the 150 ms hand-over pauses on the dialog thread
    std::vector<LinkChoice> links;
};

// Applying settings and running the one link run and the announcement timer that serve them.
// Every call comes from the dialog thread.
class LinkSession {
  public:
    LinkSession(SessionServices services, AnnounceTimerControl& timer);
    // Ends the run if End was never called.
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Writes the settings block, stops the running run and starts one for settings' linkMode
    // with a copy of the block, starts the timer on the first call and restarts it when the
    // period changed.
    void Apply(const DialogSettings& settings);
    // The announcement timer fired: raises tickPending, unless the run took an ask from the
    // cockpit since the last one (see LinkFlags::cockpitAsked).
    void OnAnnounceTimer();
    // The pilot asked for a line now: raises askPending for the running run and starts the
    // period again from here, so that a timed line does not follow right behind. False, and
    // nothing raised, when no link runs to answer.
    bool Ask();
    // Stops the timer, stops the run and waits for it to end. Only the first call acts.
    void End();

    // The program's links, in the order they are offered.
    const std::vector<LinkChoice>& Links() const { return services_.links; }
    bool Offers(LinkMode mode) const;
    // Whether a run was started and not yet told to stop for good.
    bool HasWorker() const { return hasWorker_; }

    std::int32_t m_timerId = -1;

  private:
    const LinkWork& WorkFor(LinkMode mode) const;
    // Raises the running run's stopRequested and pauses as the hand-over always has; the run
    // that follows waits for this one to end, so nothing depends on the pause.
    void StopRun();
    void StartTimer(std::int32_t periodSec);

    SessionServices services_;
    AnnounceTimerControl& timer_;
    std::shared_ptr<LinkRun> run_;  // the last run started; it joins the ones before it
    bool hasWorker_ = false;
    std::int32_t timerPeriodSec_ = -1;
    bool ended_ = false;
};

}  // namespace lumeridan
