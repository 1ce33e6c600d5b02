#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/controller/DialogController.h"
#include "core/LandmarkCore.h"
#include "links/common/LinkEnvironment.h"
#include "links/common/StatusChannel.h"
#include "links/fsuipc/FsuipcClient.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectLink.h"
#include "tests/app/controller/FakeDialogView.h"
#include "tests/reliability/FaultySimConnect.h"
#include "tests/reliability/InProcessModule.h"
#include "tests/reliability/ShortSleeper.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

// The names in a list, grouped by the text before their first "-": a data file written as one
// version names all its landmarks "<version>-<n>", so a list read from it has a single group.
using NameGroups = std::map<std::string, std::size_t>;
NameGroups GroupNames(const PoiList& list);

// What the worker saw right after handing a sample to the core.
struct CoreSnapshot {
    std::size_t samples = 0;
    NameGroups cities;
    NameGroups mountains;
    NameGroups others;
};

// Counts the core's pauses of one length that really ran (a stopping worker skips them).
class PauseCounter final : public Sleeper {
  public:
    PauseCounter(Sleeper& inner, std::chrono::milliseconds counted)
        : inner_(inner), counted_(counted) {}
    void Sleep(std::chrono::milliseconds duration) override;
    std::size_t Count() const { return count_; }

  private:
    Sleeper& inner_;
    std::chrono::milliseconds counted_;
    std::atomic<std::size_t> count_{0};
};

// A settings dialog without a window over the real controller, the real landmark core with its
// files in a private directory, and the real worker loop over the FSUIPC link (the real local
// channel to a module on a thread of this process) and the SimConnect link (the replay
// substitute, with faults on demand). The test's thread is the dialog thread: it presses the
// buttons, fires the timer and runs what workers post.
class DialogRig final : private LinkEvents {
  public:
    static const std::string kFsWaiting;
    static const std::string kFsConnected;
    static const std::string kFsLost;
    static const std::string kFsxWaiting;
    static const std::string kFsxConnected;
    static const std::string kFsxLost;

    // trackSamples: the aircraft's positions, for the module and the replay substitute alike.
    // Every pause lasts its length divided by pauseDivisor.
    explicit DialogRig(const std::vector<FlightSample>& trackSamples, int pauseDivisor = 20);
    ~DialogRig();
    DialogRig(const DialogRig&) = delete;
    DialogRig& operator=(const DialogRig&) = delete;

    // One of the data files (bare name) in the core's data directory, written whole.
    std::string DataFile(const std::string& name) const;
    void WriteDataFile(const std::string& name, const std::string& content) const;

    void ChooseFsuipc();
    void ChooseSimConnect();
    void PressSet() { controller->OnSetClicked(); }
    // Presses "&Set!" and runs the dialog thread until a worker started after the press has
    // published text and the status line shows it; false after 10 s.
    bool PressSetAndWaitFor(const std::string& text);
    void FireTimer() { controller->OnAnnounceTimer(); }
    // Closes the dialog: the view's close box, then the window going away.
    void Close();

    // Runs the dialog thread's posted work until condition holds; false after 10 s.
    bool PumpUntil(const std::function<bool()>& condition);
    // How many texts workers have published, and whether text is among those from first on (a
    // text the status line showed only for a moment counts too).
    std::size_t PublishedCount() const;
    bool PublishedSince(std::size_t first, const std::string& text) const;
    // The status line as the dialog shows it.
    std::string StatusLine() const;
    bool WaitForStatus(const std::string& text);
    // Fires the timer, again every 50 ms as a timer keeps doing, and runs the dialog thread until
    // condition holds; false after 10 s.
    bool TickUntil(const std::function<bool()>& condition);
    // TickUntil the worker has handed one more sample to the core.
    bool TickForSample();
    CoreSnapshot Snapshot() const;
    std::size_t Samples() const { return Snapshot().samples; }
    // The city list after every sample so far.
    std::vector<NameGroups> CityHistory() const;
    // The lines the SimConnect substitute was asked to show.
    std::vector<ShownText> ShownTexts() const;
    // Off: only samples are counted (a long flight over real data keeps no copies of its lists).
    void RecordLists(bool record) { recordLists_ = record; }

    TempDirectory temp;
    const std::string endpoints;
    const std::string dataDirectory;
    const std::string trackPath;
    ShortSleeper sleeper;
    PauseCounter candidatePauses{sleeper, std::chrono::milliseconds(10)};
    LinkFlags flags;
    StatusChannel status;  // the dialog's side; what runs publish is recorded, then passed on
    LandmarkCore core;
    InProcessModule module;
    CFSUIPC client;
    ReplaySimConnect replay;
    FaultySimConnect simulator{replay};
    FakeDialogView view;
    std::unique_ptr<DialogController> controller;

  private:
    // One run of a link made for it, with the run's settings and stop, as the program runs it.
    void RunLink(AnnouncerSettings settings, std::stop_token stop,
                 const std::function<std::unique_ptr<Link>(LinkEnvironment&)>& make);
    std::optional<Announcement> AfterSample(const FlightSample& sample, AnnouncerSettings& settings,
                                            std::stop_token stop);

    void StatusChanged(const LinkStatus& published) override;
    void Announced(const Announcement&, bool) override {}
    void Diagnostic(const std::string&) override {}
    void Notice(const std::string&) override {}

    mutable std::mutex mutex_;
    std::vector<std::string> published_;
    CoreSnapshot snapshot_;
    std::vector<NameGroups> cityHistory_;
    std::vector<ShownText> shownTexts_;
    std::atomic<bool> recordLists_{true};
};

// Waits, without running the dialog thread's work, until condition holds; false after 10 s.
bool WaitUntil(const std::function<bool()>& condition);

// Writes samples as a track file.
std::string TrackText(const std::vector<FlightSample>& samples);
// count copies of sample.
std::vector<FlightSample> StillTrack(const FlightSample& sample, std::size_t count);
// Data lines for count landmarks named "<version>-<n>", spread north of the position (ahead of
// an aircraft heading north) within 60 NM of it.
std::string LandmarkLines(const std::string& version, std::size_t count, double latitude,
                          double longitude);

}  // namespace lumeridan
