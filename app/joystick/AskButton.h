#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumeridan {

// The joystick, yoke or throttle button the pilot chose to ask for a line with: known by the
// device's name and the button's number, so that it is found again on whichever port or in
// whichever order the device comes back.
struct AskButton {
    std::string device;
    std::uint32_t number = 0;  // as the device counts, from 0

    bool operator==(const AskButton&) const = default;
};

// "<device> button <n>", counted from 1 as pilots count buttons: the dialogs' label and the
// settings' text alike.
std::string AskButtonText(const AskButton& button);
// The button a text of AskButtonText names; nothing for any other text (a damaged setting).
std::optional<AskButton> ParseAskButton(const std::string& text);

}  // namespace lumeridan
