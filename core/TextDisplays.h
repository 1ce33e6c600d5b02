#pragma once

#include <array>
#include <cstdint>
#include <functional>

// Shows one announcement line inside the simulator; displaySec is handed over unchanged and each
// link takes what it can use of it.
using TextDisplay = std::function<void(const char* text, std::int32_t displaySec)>;

// The display operation of each linkMode, registered by the links so that the core needs to know
// none of them. Registration happens at start-up, before any worker runs.
class TextDisplays {
  public:
    static constexpr std::int32_t kModeCount = 4;

    void Register(std::int32_t linkMode, TextDisplay display);
    // A linkMode without a registered display shows nothing.
    void Show(std::int32_t linkMode, const char* text, std::int32_t displaySec) const;

  private:
    std::array<TextDisplay, kModeCount> displays_;
};
