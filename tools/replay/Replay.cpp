#include "tools/replay/Replay.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/DataDirectory.h"
#include "core/LandmarkCore.h"
#include "core/TrackFile.h"
#include "tools/replay/RadarPictures.h"
#include "tools/replay/ReplayOptions.h"

namespace lumeridan {

namespace {

// A line or a picture that could not be written.
constexpr int kWriteError = 1;
constexpr int kUsageError = 2;

// There is nobody to ask for another file: say which one is missing and go on without it.
class NoticePrompt final : public DataFilePrompt {
  public:
    explicit NoticePrompt(std::ostream& err) : err_(err) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName,
                                              std::stop_token) override {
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

// Where the picture of the line shown at sample index goes: DIR/<index>.png.
std::string PicturePath(const std::string& directory, std::size_t index) {
    return (std::filesystem::path(directory) / (std::to_string(index) + ".png")).string();
}

std::optional<std::string> MakePictureDirectory(const std::string& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return directory + ": " + error.message();
    }
    return std::nullopt;
}

// Feeds the samples through the core until they run out or a line or picture cannot be written:
// nobody would see the rest. Returns the exit status.
int Replay(const ReplayOptions& options, const std::vector<FlightSample>& samples,
           const std::vector<std::string>& searchDirectories, std::ostream& out,
           std::ostream& err) {
    LandmarkCore core;
    NoticePrompt prompt(err);
    core.SetPrompt(prompt);
    core.SetSleeper(options.pauses ? RealSleeper() : NoSleeper());
    core.SetDataDirectory(options.dataDirectory);
    core.SetDataDirectories(searchDirectories);
    core.GetActiveSettings().Apply(options.settings);
    core.GetActiveSettings().linkMode = options.linkMode;
    core.SetRadarShown(!options.pictureDirectory.empty());
    // Only the two links the program began with showed lines; other values stay silent.
    const bool shows = options.linkMode == static_cast<std::int32_t>(LinkMode::SimConnect) ||
                       options.linkMode == static_cast<std::int32_t>(LinkMode::Fsuipc);

    WriteCheck check(out);
    errno = 0;
    for (std::size_t index = 0; index < samples.size() && check.Passes(); ++index) {
        const std::optional<Announcement> announcement = core.ProcessSample(samples[index]);
        if (!announcement || !shows) {
            continue;
        }
        out << index << '\t' << announcement->text << '\n';
        if (options.pictureDirectory.empty()) {
            continue;
        }
        const std::optional<std::string> problem =
            WriteRadarPicture(*core.Radar().Latest(), PicturePath(options.pictureDirectory, index));
        if (problem) {
            out.flush();
            err << "lumeridan-replay: " << *problem << '\n';
            return kWriteError;
        }
    }
    out.flush();
    check.Passes();
    if (const std::optional<std::string> failure = check.Failure()) {
        err << "lumeridan-replay: cannot write the output: " << *failure << '\n';
        return kWriteError;
    }
    return 0;
}

}  // namespace

int RunReplay(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const std::vector<std::string>& searchDirectories) {
    const ReplayOptionsResult parsed = ParseReplayOptions(arguments);
    if (parsed.error) {
        err << "lumeridan-replay: " << *parsed.error << "\n" << ReplayUsage();
        return kUsageError;
    }
    const ReplayOptions& options = parsed.options;
    if (options.help) {
        out << ReplayUsage();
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
    if (!options.pictureDirectory.empty()) {
        if (const std::optional<std::string> problem =
                MakePictureDirectory(options.pictureDirectory)) {
            err << "lumeridan-replay: --picture: " << *problem << '\n';
            return kWriteError;
        }
    }
    return Replay(options, track.samples, searchDirectories, out, err);
}

}  // namespace lumeridan
