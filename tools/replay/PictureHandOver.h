#pragma once

#include <optional>

namespace lumeridan {

// Pictures need the Qt libraries, whose loading costs most of a short replay's time. Where they
// exist, lumeridan-replay is built without them and, when --picture is given, hands the whole run
// to lumeridan-replay-pictures, the same program built with them.
//
// Replaces this process by the picture program with the same arguments when they ask for
// pictures and this build hands them over. Returns nothing when this process runs the replay
// itself, and the exit status when the picture program could not be started (told on standard
// error).
std::optional<int> HandOverPictures(int argc, char** argv);

}  // namespace lumeridan
