#pragma once

#include <optional>
#include <string>

#include "core/RadarSnapshot.h"

namespace lumeridan {

// Writes the radar picture of snapshot as a PNG file at path. Returns why it could not, nothing
// when it did. Builds without a toolkit to draw with always refuse.
std::optional<std::string> WriteRadarPicture(const RadarSnapshot& snapshot,
                                             const std::string& path);

}  // namespace lumeridan
