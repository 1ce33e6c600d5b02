#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>

#include "app/controller/LinkSession.h"
#include "app/process/LinkTable.h"
#include "core/DataFilePrompt.h"
#include "core/LandmarkCore.h"
#include "core/RadarSnapshot.h"
#include "links/common/LinkEvents.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// The one place a program is put together: the process's landmark core, the flags and status line
// of its link runs, and the work of a run for each row of the link table. Every front-end (the Qt
// dialog, the Win32 dialog, console mode) makes one at start-up and hands its Services to a link
// session, which ends every run before the process goes.
class LumeridanProcess final : private LinkEvents {
  public:
    // The core looks for its files where the installed programs keep them (DataSearch.h).
    LumeridanProcess();
    LumeridanProcess(const LumeridanProcess&) = delete;
    LumeridanProcess& operator=(const LumeridanProcess&) = delete;

    // The three data files are opened in directory; empty means the places searched.
    void SetDataDirectory(const std::string& directory);
    // --data-dir as every program with the option takes it: the directory used, or why it
    // cannot hold the data files ("--data-dir: no such directory: DIR") and nothing changed.
    std::optional<std::string> UseDataDirectory(const std::string& directory);
    // Where row's link finds its simulator, as its endpoint option gave it; without one, the
    // row's variable or the link's default.
    void SetEndpoint(const LinkRow& row, const std::string& endpoint);
    // Why row's link cannot be made with the endpoint it would get, beginning with the option or
    // variable that gave it ("--flightgear: ..."); nothing when it can.
    std::optional<std::string> LinkProblem(const LinkRow& row);

    // The landmark core asks through prompt for data files it cannot open.
    void UsePrompt(DataFilePrompt& prompt) { core_.SetPrompt(prompt); }
    // Told which file each kind is read from (see LandmarkCore::SetDataNotice).
    void SetDataNotice(LandmarkCore::DataNotice notice, bool everyLoad) {
        core_.SetDataNotice(std::move(notice), everyLoad);
    }
    // Told of every line a run produced, on the run's thread.
    void SetAnnouncementObserver(AnnouncementObserver observer) {
        announced_ = std::move(observer);
    }
    // Told, on the run's thread, what the links see that the pilot need not.
    void SetDiagnostics(std::function<void(const std::string& text)> diagnostics) {
        diagnostics_ = std::move(diagnostics);
    }

    // Told, on the run's thread, why an ask brought no line ("Not connected"): the front-end's
    // notice place.
    void SetNotices(std::function<void(const std::string& text)> notices) {
        notices_ = std::move(notices);
    }

    LinkFlags& Flags() { return flags_; }
    // What the core saw after each processed sample, for a radar on the dialog thread.
    const RadarFeed& Radar() const { return core_.Radar(); }
    // Off when nothing shows the radar (a console run without the page): no snapshot is taken.
    void SetRadarShown(bool shown) { core_.SetRadarShown(shown); }
    StatusChannel& Status() { return status_; }
    // The flags, settings block, hand-over pauses and the work of a run for each row.
    SessionServices Services();

  private:
    // A run of mode's link with its settings snapshot, until stop.
    void RunLink(LinkMode mode, AnnouncerSettings settings, std::stop_token stop);
    std::string EndpointOf(const LinkRow& row) const;
    std::string EndpointSource(const LinkRow& row) const;

    void StatusChanged(const LinkStatus& status) override;
    void Announced(const Announcement& announcement, bool shownInSimulator) override;
    void Diagnostic(const std::string& text) override;
    void Notice(const std::string& text) override;

    LandmarkCore core_;
    LinkFlags flags_;
    StatusChannel status_;
    AnnouncementObserver announced_;
    std::function<void(const std::string& text)> diagnostics_;
    std::function<void(const std::string& text)> notices_;
    std::map<LinkMode, std::string> endpoints_;
};

}  // namespace lumeridan
