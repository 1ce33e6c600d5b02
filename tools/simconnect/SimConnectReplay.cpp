#include "tools/simconnect/SimConnectReplay.h"

#include <atomic>
#include <thread>

#include "core/ProcessCore.h"
#include "core/TrackFile.h"
#include "links/common/LinkEnvironment.h"
#include "links/simconnect/ProcessSimConnectLink.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "tools/simconnect/SimConnectReplayOptions.h"

using namespace std::chrono_literals;

namespace {

constexpr int kUsageError = 2;
constexpr auto kWorkerPass = 100ms;

// There is nobody to ask for another file: say which one is missing and go on without it.
class NoticePrompt final : public DataFilePrompt {
  public:
    explicit NoticePrompt(std::ostream& err) : err_(err) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName) override {
        err_ << "lumeridan-simconnect-replay: " << fileName << ": Cannot open data file!\n";
        return std::nullopt;
    }

  private:
    std::ostream& err_;
};

// Wires the process's core, link and substitute as the program does, printing what they show.
void Configure(const SimConnectReplayOptions& options, DataFilePrompt& prompt, std::ostream& out,
               std::ostream& err) {
    LandmarkCore& core = ProcessLandmarkCore();
    core.SetPrompt(prompt);
    core.SetSleeper(options.replay.pauses ? RealSleeper() : NoSleeper());
    core.SetDataDirectory(options.replay.dataDirectory);
    core.GetActiveSettings().Apply(options.replay.settings);
    RegisterSimConnectDisplay(core.Displays());

    ReplaySimConnect& replay = ProcessReplaySimConnect();
    replay.SetTrackPath(options.replay.trackPath);
    replay.SetTextSink([&out](const ShownText& shown) {
        out << '[' << shown.durationSec << " s, " << shown.size << " bytes] " << shown.text
            << std::endl;
    });
    ProcessLinkEnvironment().status.SetNotifier(
        [&err](const std::string& text) { err << "status: " << text << std::endl; });
}

// The announcement timer: raises the tick every period (or every pass) until the worker is done.
void RaiseTicksUntil(const std::atomic<bool>& workerDone, std::chrono::milliseconds period) {
    LinkFlags& flags = ProcessLinkEnvironment().flags;
    while (!workerDone) {
        flags.tickPending = true;
        for (auto waited = 0ms; waited < period && !workerDone; waited += kWorkerPass) {
            RealSleeper().Sleep(kWorkerPass);
        }
    }
}

bool ReportTrackProblem(const std::string& path, std::ostream& err) {
    const TrackParseResult track = ReadTrackFile(path);
    if (track.error) {
        err << DescribeTrackError(path, *track.error) << '\n';
        return true;
    }
    if (track.samples.empty()) {
        err << path << ": holds no sample\n";
        return true;
    }
    return false;
}

}  // namespace

int RunSimConnectReplay(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err) {
    const SimConnectReplayOptionsResult parsed =
        ParseSimConnectReplayOptions(arguments, ProcessReplaySimConnect().TrackPath());
    if (parsed.error) {
        err << "lumeridan-simconnect-replay: " << *parsed.error << "\n" << kSimConnectReplayUsage;
        return kUsageError;
    }
    const SimConnectReplayOptions& options = parsed.options;
    if (options.replay.help) {
        out << kSimConnectReplayUsage;
        return 0;
    }
    // The worker would wait for ever on a track it cannot open.
    if (ReportTrackProblem(options.replay.trackPath, err)) {
        return kUsageError;
    }
    NoticePrompt prompt(err);
    Configure(options, prompt, out, err);

    std::atomic<bool> workerDone{false};
    std::thread worker([&workerDone] {
        RunSimConnectLink(nullptr);
        workerDone = true;
    });
    RaiseTicksUntil(workerDone, options.tickPeriod);
    worker.join();
    return 0;
}
