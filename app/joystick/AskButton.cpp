#include "app/joystick/AskButton.h"

#include <algorithm>
#include <charconv>

namespace lumeridan {

namespace {

constexpr const char* kSeparator = " button ";
// Linux counts a device's buttons in one byte.
constexpr std::int32_t kMostButtons = 256;
// The longest name the devices give.
constexpr std::size_t kLongestName = 128;

bool IsDeviceName(const std::string& name) {
    return !name.empty() && name.size() <= kLongestName &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; });
}

}  // namespace

std::string AskButtonText(const AskButton& button) {
    std::string text = button.device;
    text += kSeparator;
    text += std::to_string(button.number + 1);
    return text;
}

std::optional<AskButton> ParseAskButton(const std::string& text) {
    // The last separator: a device's name may hold the word itself.
    const std::size_t separator = text.rfind(kSeparator);
    if (separator == std::string::npos) {
        return std::nullopt;
    }
    const std::string device = text.substr(0, separator);
    const std::string number = text.substr(separator + std::char_traits<char>::length(kSeparator));
    std::int32_t counted = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, counted);
    // Digits alone, as written: "+3", "03" and "3x" are damage.
    if (!IsDeviceName(device) || error != std::errc() || stop != end || counted < 1 ||
        counted > kMostButtons || std::to_string(counted) != number) {
        return std::nullopt;
    }
    return AskButton{device, static_cast<std::uint32_t>(counted - 1)};
}

}  // namespace lumeridan
