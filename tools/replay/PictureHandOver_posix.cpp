#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/replay/PictureHandOver.h"
#include "tools/replay/ReplayOptions.h"

namespace lumeridan {

namespace {

constexpr int kWriteError = 1;
constexpr const char* kPictureProgram = "lumeridan-replay-pictures";

// Next to this program in the build tree; in the installed tree under lib/lumeridan, where
// programs that are no command of their own go.
std::vector<std::filesystem::path> PictureProgramPlaces() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path directory = self.parent_path();
    return {directory / kPictureProgram,
            directory.parent_path() / "lib" / "lumeridan" / kPictureProgram};
}

}  // namespace

std::optional<int> HandOverPictures(int argc, char** argv) {
    const ReplayOptionsResult parsed =
        ParseReplayOptions(std::vector<std::string>(argv + 1, argv + argc));
    // A refused option or --help is answered here, like a run without pictures.
    if (parsed.error || parsed.options.help || parsed.options.pictureDirectory.empty()) {
        return std::nullopt;
    }
    int startError = ENOENT;
    for (const std::filesystem::path& place : PictureProgramPlaces()) {
        ::execv(place.c_str(), argv);
        // ENOENT: not in this place, look in the next; anything else is the answer.
        startError = errno;
        if (startError != ENOENT) {
            break;
        }
    }
    std::cerr << "lumeridan-replay: --picture: cannot start " << kPictureProgram << ": "
              << std::strerror(startError) << '\n';
    return kWriteError;
}

}  // namespace lumeridan
