#include "tools/replay/Replay.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/LandmarkCore.h"
#include "core/TrackFile.h"
#include "tools/replay/RadarPictures.h"
#include "tools/replay/ReplayOptions.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kPictureError = 1;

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

int Replay(const ReplayOptions& options, const std::vector<FlightSample>& samples,
           std::ostream& out, std::ostream& err) {
    LandmarkCore core;
    NoticePrompt prompt(err);
    core.SetPrompt(prompt);
    core.SetSleeper(options.pauses ? RealSleeper() : NoSleeper());
    core.SetDataDirectory(options.dataDirectory);
    core.GetActiveSettings().Apply(options.settings);
    core.GetActiveSettings().linkMode = options.linkMode;
    // Only the two links the program began with showed lines; other values stay silent.
    const bool shows = options.linkMode == static_cast<std::int32_t>(LinkMode::SimConnect) ||
                       options.linkMode == static_cast<std::int32_t>(LinkMode::Fsuipc);

    for (std::size_t index = 0; index < samples.size(); ++index) {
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
            return kPictureError;
        }
    }
    out.flush();
    return 0;
}

}  // namespace

int RunReplay(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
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
    if (!options.pictureDirectory.empty()) {
        if (const std::optional<std::string> problem =
                MakePictureDirectory(options.pictureDirectory)) {
            err << "lumeridan-replay: --picture: " << *problem << '\n';
            return kPictureError;
        }
    }
    return Replay(options, track.samples, out, err);
}
