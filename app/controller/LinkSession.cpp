#include "app/controller/LinkSession.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kHandOverPause{150};

}  // namespace

LinkSession::LinkSession(SessionServices services, AnnounceTimerControl& timer)
    : services_(std::move(services)), timer_(timer), m_workerThread(services_.flags) {}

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

const WorkerEntry& LinkSession::WorkerFor(LinkMode mode) const {
    for (const LinkChoice& choice : services_.links) {
        if (choice.mode == mode) {
            return choice.worker;
        }
    }
    return services_.links.front().worker;
}

void LinkSession::RaiseStop() {
    m_workerThread.RequestStop();
    if (services_.onStopRaised) {
        services_.onStopRaised();
    }
}

void LinkSession::Apply(const DialogSettings& settings) {
    services_.settings.Apply(settings);
    services_.settings.forgetAnnounced = true;
    if (m_workerThread.HasWorker()) {
        RaiseStop();
        services_.sleeper.Sleep(kHandOverPause);
        m_workerThread.Forget();
    }
    // The new thread lowers stopRequested itself, once the previous worker has ended.
    m_workerThread.Start(WorkerFor(settings.linkMode));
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
    services_.flags.tickPending = true;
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
    RaiseStop();
    services_.sleeper.Sleep(kHandOverPause);
    m_workerThread.Forget();
    // The process tears down the core and the links after this, so no worker may outlive it.
    // The stop reaches every wait of a worker; only an exchange already under way finishes.
    m_workerThread.Join();
}
