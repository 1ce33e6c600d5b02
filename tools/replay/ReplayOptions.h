#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AnnouncerSettings.h"

namespace lumeridan {

// What one run of lumeridan-replay was asked to do.
struct ReplayOptions {
    std::string dataDirectory;  // empty: the working directory
    DialogSettings settings;
    std::int32_t linkMode = static_cast<std::int32_t>(LinkMode::Fsuipc);
    bool pauses = true;
    bool help = false;
    std::string trackPath;
    std::string pictureDirectory;  // empty: no pictures
};

struct ReplayOptionsResult {
    ReplayOptions options;
    std::optional<std::string> error;  // names the offending option or argument
};

// Parses the command-line arguments (without the program name).
ReplayOptionsResult ParseReplayOptions(const std::vector<std::string>& arguments);

// The --help text, also shown after a refusal.
std::string ReplayUsage();

}  // namespace lumeridan
