#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LandmarkCore.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

// A fresh core whose pauses are recorded, whose prompt follows a script and whose announcements
// are kept in the order it made them.
class CoreHarness {
  public:
    CoreHarness() {
        core.SetSleeper(sleeper);
        core.SetPrompt(prompt);
    }

    std::optional<Announcement> Process(const FlightSample& sample) {
        return Keep(core.ProcessSample(sample));
    }

    std::optional<Announcement> AnnounceNext(const FlightSample& sample) {
        return Keep(core.AnnounceNext(sample, core.GetActiveSettings()));
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const Announcement& line : shown) {
            texts.push_back(line.text);
        }
        return texts;
    }

    LandmarkCore core;
    RecordingSleeper sleeper;
    ScriptedPrompt prompt;
    std::vector<Announcement> shown;

  private:
    std::optional<Announcement> Keep(std::optional<Announcement> announcement) {
        if (announcement) {
            shown.push_back(*announcement);
        }
        return announcement;
    }
};

}  // namespace lumeridan
