#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/controller/IntegerField.h"

using namespace lumeridan;

// Any text a user can type into a number box: the reading must be consistent with the check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedInteger parsed = ParseIntegerField(text);
    const IntegerFieldCheck check = CheckIntegerField(text, 0, 500);
    const bool inRange =
        parsed.reading == IntegerReading::Number && parsed.value >= 0 && parsed.value <= 500;
    if (check.accepted != inRange || (inRange && check.value != parsed.value) ||
        (!check.accepted && check.message.empty())) {
        std::abort();
    }
    return 0;
}
