#include "tools/replay/Replay.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/DataDirectory.h"
#include "core/LandmarkCore.h"
#include "core/TrackFile.h"
#include "tools/replay/ReplayOptions.h"

namespace {

constexpr int kWriteError = 1;
constexpr int kUsageError = 2;

// There is nobody to ask for another file: say which one is missing and go on without it.
class NoticePrompt final : public DataFilePrompt {
  public:
    explicit NoticePrompt(std::ostream& err) : err_(err) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName) override {
        err_ << "lumeridan-replay: " << fileName << ": Cannot open data file!\n";
        return std::nullopt;
    }

  private:
    std::ostream& err_;
};

// The first write that failed, told in the system's words while errno still holds them.
class WriteCheck {
  public:
    explicit WriteCheck(const std::ostream& out) : out_(out) {}

    // False once a write has failed; the reason of that first failure is kept.
    bool Passes() {
        if (!out_ && !failure_) {
            failure_ = errno != 0 ? std::strerror(errno) : "write error";
        }
        return !failure_;
    }
    const std::optional<std::string>& Failure() const { return failure_; }

  private:
    const std::ostream& out_;
    std::optional<std::string> failure_;
};

// Feeds the samples through the core until they run out or a line cannot be written: nobody
// would see the rest.
std::optional<std::string> Replay(const ReplayOptions& options,
                                  const std::vector<FlightSample>& samples,
                                  const std::vector<std::string>& searchDirectories,
                                  std::ostream& out, std::ostream& err) {
    LandmarkCore core;
    NoticePrompt prompt(err);
    core.SetPrompt(prompt);
    core.SetSleeper(options.pauses ? RealSleeper() : NoSleeper());
    core.SetDataDirectory(options.dataDirectory);
    core.SetDataDirectories(searchDirectories);
    core.GetActiveSettings().Apply(options.settings);
    core.GetActiveSettings().linkMode = options.linkMode;
    // Only the two links the program began with showed lines; other values stay silent.
    const bool shows = options.linkMode == static_cast<std::int32_t>(LinkMode::SimConnect) ||
                       options.linkMode == static_cast<std::int32_t>(LinkMode::Fsuipc);

    WriteCheck check(out);
    errno = 0;
    for (std::size_t index = 0; index < samples.size() && check.Passes(); ++index) {
        const std::optional<Announcement> announcement = core.ProcessSample(samples[index]);
        if (announcement && shows) {
            out << index << '\t' << announcement->text << '\n';
        }
    }
    out.flush();
    check.Passes();
    return check.Failure();
}

}  // namespace

int RunReplay(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const std::vector<std::string>& searchDirectories) {
    const ReplayOptionsResult parsed = ParseReplayOptions(arguments);
    if (parsed.error) {
        err << "lumeridan-replay: " << *parsed.error << "\n" << kReplayUsage;
        return kUsageError;
    }
    const ReplayOptions& options = parsed.options;
    if (options.help) {
        out << kReplayUsage;
        return 0;
    }
    if (const std::optional<std::string> problem = DataDirectoryProblem(options.dataDirectory)) {
        err << "lumeridan-replay: " << *problem << '\n';
        return kUsageError;
    }
    const TrackParseResult track = ReadTrackFile(options.trackPath);
    if (track.error) {
        err << DescribeTrackError(options.trackPath, *track.error) << '\n';
        return kUsageError;
    }
    if (const std::optional<std::string> failure =
            Replay(options, track.samples, searchDirectories, out, err)) {
        err << "lumeridan-replay: cannot write the output: " << *failure << '\n';
        return kWriteError;
    }
    return 0;
}
