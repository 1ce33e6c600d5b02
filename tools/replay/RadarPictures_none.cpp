#include "tools/replay/RadarPictures.h"

namespace lumeridan {

std::optional<std::string> WriteRadarPicture(const RadarSnapshot&, const std::string&) {
    return std::string("--picture: this build has no Qt to draw pictures with");
}

}  // namespace lumeridan
