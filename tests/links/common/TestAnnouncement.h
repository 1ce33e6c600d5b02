#pragma once

#include <cstdint>
#include <string>

#include "core/Announcer.h"

namespace lumeridan {

// An announcement with what a link uses of it: the line and how long it stays on screen.
inline Announcement AnnouncementOf(std::string text, std::int32_t displaySec) {
    Announcement announcement;
    announcement.text = std::move(text);
    announcement.displaySec = displaySec;
    return announcement;
}

}  // namespace lumeridan
