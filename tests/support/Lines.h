#pragma once

#include <string>
#include <vector>

namespace lumeridan {

// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace lumeridan
