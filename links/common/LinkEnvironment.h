#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Announcer.h"
#include "core/AnnouncerSettings.h"
#include "core/FlightSample.h"
#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"

// Told of every line the worker of the selected link (linkMode) produced, and whether the
// simulator itself took it; the outputs beside the simulator's own text (console, speech, the
// window) hang here. A line of a worker that is being replaced reaches neither.
using AnnouncementObserver =
    std::function<void(const Announcement& announcement, bool shownInSimulator)>;

// What a link worker uses of the world around it. The program has one (app/process); tests build
// their own with a recording sleeper and a core or sample sink of their choosing.
struct LinkEnvironment {
    LinkFlags& flags;
    StatusChannel& status;
    Sleeper& sleeper;
    // linkMode tells whose worker shows the lines.
    const AnnouncerSettings& settings;
    std::function<std::optional<Announcement>(const FlightSample&)> processSample;
    AnnouncementObserver announced = {};
    // Told what a link saw that the pilot need not hear of (what it dropped of the simulator's
    // input, say); console mode prints it with --verbose.
    std::function<void(const std::string& text)> diagnostics = {};
};
