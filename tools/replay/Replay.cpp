#include "tools/replay/Replay.h"

#include <cstddef>
#include <cstdint>

#include "core/LandmarkCore.h"
#include "core/TrackFile.h"
#include "tools/replay/ReplayOptions.h"

namespace {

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

void Replay(const ReplayOptions& options, const std::vector<FlightSample>& samples,
            const std::vector<std::string>& searchDirectories, std::ostream& out,
            std::ostream& err) {
    LandmarkCore core;
    NoticePrompt prompt(err);
    core.SetPrompt(prompt);
    core.SetSleeper(options.pauses ? RealSleeper() : NoSleeper());
    core.SetDataDirectory(options.dataDirectory);
    core.SetDataDirectories(searchDirectories);
    core.GetActiveSettings().Apply(options.settings);

    std::size_t index = 0;
    const TextDisplay print = [&out, &index](const char* text, std::int32_t) {
        out << index << '\t' << text << '\n';
    };
    core.Displays().Register(LinkSimConnect, print);
    core.Displays().Register(LinkFsuipc, print);
    for (; index < samples.size(); ++index) {
        core.ProcessSample(samples[index]);
    }
    out.flush();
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
    const TrackParseResult track = ReadTrackFile(options.trackPath);
    if (track.error) {
        err << options.trackPath;
        if (track.error->lineNumber != 0) {
            err << ':' << track.error->lineNumber;
        }
        err << ": " << track.error->reason << '\n';
        return kUsageError;
    }
    Replay(options, track.samples, searchDirectories, out, err);
    return 0;
}
