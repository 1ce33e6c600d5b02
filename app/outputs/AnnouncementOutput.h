#pragma once

#include "core/Announcer.h"

namespace lumeridan {

// One way a line reaches the pilot beside the simulator's own text: speech, the window, the
// overlay, the console. Called on the link worker's thread; an output that draws or speaks
// elsewhere hands the line over and returns at once, so the worker never waits for the pilot.
class AnnouncementOutput {
  public:
    virtual ~AnnouncementOutput() = default;
    virtual void Announce(const Announcement& announcement) = 0;
};

}  // namespace lumeridan
