#pragma once

#include <string>
#include <string_view>

#include "core/Announcer.h"
#include "core/RadarSnapshot.h"

namespace lumeridan {

// The JSON of the web page's events and of /api/state. Every text is escaped here, so that a
// landmark's name reaches a browser or a script as the characters it is, whatever its bytes.

// text as a JSON string, quotes included. Bytes that are not UTF-8 become U+FFFD; '<', '>' and
// '&' are escaped too, so that the JSON stays inert if a page ever embeds it.
std::string JsonString(std::string_view text);

// {"text":...,"spoken":...,"kind":...,"clock":...,...}; spoken is the line as a voice says it;
// ageMs is how long ago it was announced.
std::string AnnouncementJson(const Announcement& announcement, long long ageMs);

// {"text":...}
std::string StatusJson(std::string_view text);

// The side of the square the radar picture is drawn in; the page scales it to its canvas.
constexpr int kWebRadarSide = 360;

// The snapshot's position and announced landmark, and its radar picture drawn by the dialogs'
// own geometry in a square of kWebRadarSide.
std::string RadarJson(const RadarSnapshot& snapshot);

}  // namespace lumeridan
