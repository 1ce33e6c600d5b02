#include "app/controller/LinkSession.h"

#include <chrono>
#include <system_error>

namespace lumeridan {

namespace {

constexpr std::chrono::milliseconds kHandOverPause{150};

}  // namespace

LinkSession::LinkSession(SessionServices services, AnnounceTimerControl& timer)
    : services_(std::move(services)), timer_(timer) {}

LinkSession::~LinkSession() {
    End();
}

bool LinkSession::Offers(LinkMode mode) const {
    for (const LinkChoice& choice : services_.links) {
        if (choice.mode == mode) {
            return true;
        }
    }
    return false;
}

const LinkWork& LinkSession::WorkFor(LinkMode mode) const {
    for (const LinkChoice& choice : services_.links) {
        if (choice.mode == mode) {
            return choice.work;
        }
    }
    return services_.links.front().work;
}

void LinkSession::StopRun() {
    if (run_) {
        run_->RequestStop();
    }
    services_.sleeper.Sleep(kHandOverPause);
    hasWorker_ = false;
}

void LinkSession::Apply(const DialogSettings& settings) {
    services_.settings.Apply(settings);
    if (hasWorker_) {
        StopRun();
    }
    const AnnouncerSettings snapshot = services_.settings;
    try {
        run_ = std::make_shared<LinkRun>([work = WorkFor(settings.linkMode),
                                          snapshot](std::stop_token stop) { work(snapshot, stop); },
                                         run_);
        hasWorker_ = true;
    } catch (const std::system_error&) {
        // No thread could be made: the stopped run stays the one End waits for.
    }
    if (m_timerId < 0 || settings.periodSec != timerPeriodSec_) {
        StartTimer(settings.periodSec);
    }
}

void LinkSession::StartTimer(std::int32_t periodSec) {
    // A changed period takes effect at once: its first tick comes one new period later.
    if (m_timerId >= 0) {
        timer_.StopAnnounceTimer(m_timerId);
    }
    m_timerId = timer_.StartAnnounceTimer(periodSec * 1000);
    timerPeriodSec_ = periodSec;
}

void LinkSession::OnAnnounceTimer() {
    if (services_.flags.cockpitAsked.Exchange(false)) {
        return;
    }
    services_.flags.tickPending = true;
}

bool LinkSession::Ask() {
    if (!hasWorker_) {
        return false;
    }
    services_.flags.askPending = true;
    if (m_timerId >= 0) {
        StartTimer(timerPeriodSec_);
    }
    return true;
}

void LinkSession::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (m_timerId >= 0) {
        timer_.StopAnnounceTimer(m_timerId);
        m_timerId = -1;
    }
    StopRun();
    // The process tears down the core and the links after this, so no run may outlive it.
    if (run_) {
        run_->Join();
        run_.reset();
    }
}

}  // namespace lumeridan
