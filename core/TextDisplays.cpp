#include "TextDisplays.h"

void TextDisplays::Register(std::int32_t linkMode, TextDisplay display) {
    if (linkMode >= 0 && linkMode < kModeCount) {
        displays_[static_cast<std::size_t>(linkMode)] = std::move(display);
    }
}

void TextDisplays::Show(std::int32_t linkMode, const char* text, std::int32_t displaySec) const {
    if (linkMode < 0 || linkMode >= kModeCount) {
        return;
    }
    const TextDisplay& display = displays_[static_cast<std::size_t>(linkMode)];
    if (display) {
        display(text, displaySec);
    }
}
