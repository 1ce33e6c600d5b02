#pragma once

#include <functional>
#include <string>

#include "core/Announcer.h"

namespace lumeridan {

// Where a link run stands, for front-ends that act on it (console mode may end when the
// simulator goes away) rather than only show its words.
enum class LinkState { Waiting, Connected, Lost, Problem };

struct LinkStatus {
    LinkState state = LinkState::Waiting;
    std::string text;
};

// What an ask hears while no link is connected to answer it.
inline constexpr const char* kNotConnectedNotice = "Not connected";

// Everything a link run tells the rest of the program, on the run's own thread. A run whose stop
// has been requested tells nothing more.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    // The status line: "Waiting for connection with FS...", "Connected with FS!", ...
    virtual void StatusChanged(const LinkStatus& status) = 0;
    // A line of this run, and whether the simulator itself took it; the outputs beside the
    // simulator's own text (console, speech, the window) hang here.
    virtual void Announced(const Announcement& announcement, bool shownInSimulator) = 0;
    // What a link saw that the pilot need not hear of (what it dropped of the simulator's input,
    // say); console mode prints it with --verbose.
    virtual void Diagnostic(const std::string& text) = 0;
    // Why an ask brought no line ("Not connected", "Below 10000 ft"): for the notice place, never
    // the status line nor the announcements.
    virtual void Notice(const std::string& text) = 0;
};

// How a front-end hears the lines of every run: an announcement and whether the simulator took it.
using AnnouncementObserver =
    std::function<void(const Announcement& announcement, bool shownInSimulator)>;

}  // namespace lumeridan
