#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/controller/LinkSession.h"
#include "app/process/LinkTable.h"
#include "core/DataFilePrompt.h"
#include "core/RadarSnapshot.h"
#include "core/StopCheck.h"
#include "links/common/LinkEnvironment.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "links/common/StopAwareSleeper.h"

// stopRequested as the core's long work asks for it.
class StopRequestedCheck final : public StopCheck {
  public:
    explicit StopRequestedCheck(const LinkFlags& flags) : flags_(flags) {}
    bool StopRequested() const override { return flags_.stopRequested; }

  private:
    const LinkFlags& flags_;
};

// The one place a program is put together: the process's landmark core, the link environment
// (flags, status line, pauses) and a worker for each row of the link table. Every front-end (the
// Qt dialog, the Win32 dialog, console mode) makes one at start-up and hands its Services to a
// link session. The destructor hands the core back to its defaults; by then every worker must
// have ended, which the session sees to when it ends.
class LumeridanProcess {
  public:
    LumeridanProcess();
    ~LumeridanProcess();
    LumeridanProcess(const LumeridanProcess&) = delete;
    LumeridanProcess& operator=(const LumeridanProcess&) = delete;

    // The three data files are opened in directory; empty means the working directory.
    void SetDataDirectory(const std::string& directory);
    // Where row's link finds its simulator, as its endpoint option gave it; without one, the
    // row's variable or the link's default.
    void SetEndpoint(const LinkRow& row, const std::string& endpoint);
    // Why row's link cannot be made with the endpoint it would get, beginning with the option or
    // variable that gave it ("--flightgear: ..."); nothing when it can.
    std::optional<std::string> LinkProblem(const LinkRow& row) const;

    // The landmark core asks through prompt for data files it cannot open, until it is
    // replaced; the destructor puts back the one that cancels.
    void UsePrompt(DataFilePrompt& prompt);
    // Told of every line a worker's sample produced, on the worker's thread.
    void SetAnnouncementObserver(AnnouncementObserver observer);
    // Told, on the worker's thread, what the links see that the pilot need not.
    void SetDiagnostics(std::function<void(const std::string& text)> diagnostics);

    LinkFlags& Flags() { return flags_; }
    // What the core saw after each processed sample, for a radar on the dialog thread.
    const RadarFeed& Radar() const;
    StatusChannel& Status() { return status_; }
    // The flags, settings block, hand-over pauses and one worker a row, for a link session.
    SessionServices Services();

    // Runs mode's worker on the calling thread until stopRequested (the thread entry points the
    // links have always had forward here). Returns 0.
    int RunWorker(LinkMode mode);
    static LumeridanProcess& Current();

  private:
    std::string EndpointOf(const LinkRow& row) const;
    std::string EndpointSource(const LinkRow& row) const;

    LinkFlags flags_;
    StatusChannel status_;
    StopAwareSleeper coreSleeper_;
    StopRequestedCheck coreStopCheck_;
    LinkEnvironment environment_;
    std::map<LinkMode, std::string> endpoints_;
};

// Thread entry points of the FSUIPC and SimConnect workers onto the current process; the
// parameter is ignored. Each returns 0 when stopRequested has ended its worker.
int RunFsuipcLink(void* parameter);
int RunSimConnectLink(void* parameter);
