#include "tools/replay/PictureHandOver.h"

namespace lumeridan {

// This build draws its pictures itself, or has nothing to draw them with.
std::optional<int> HandOverPictures(int /*argc*/, char** /*argv*/) {
    return std::nullopt;
}

}  // namespace lumeridan
