#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/LandmarkCore.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/RecordingSleeper.h"

// A fresh core whose pauses are recorded, whose prompt follows a script and whose two displays
// record what they are asked to show.
class CoreHarness {
  public:
    struct Shown {
        std::int32_t linkMode;
        std::string text;
        std::int32_t displaySec;
    };

    CoreHarness() {
        core.SetSleeper(sleeper);
        core.SetPrompt(prompt);
        for (std::int32_t mode : {LinkSimConnect, LinkFsuipc}) {
            core.Displays().Register(mode, [this, mode](const char* text, std::int32_t seconds) {
                shown.push_back({mode, text, seconds});
            });
        }
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const Shown& line : shown) {
            texts.push_back(line.text);
        }
        return texts;
    }

    LandmarkCore core;
    RecordingSleeper sleeper;
    ScriptedPrompt prompt;
    std::vector<Shown> shown;
};
