#pragma once

#include <cstddef>
#include <string_view>

namespace lumeridan {

// The length of the well-formed UTF-8 sequence at the start of text (1 for ASCII), 0 when there
// is none: a stray continuation byte, an overlong form, a surrogate, past U+10FFFF or cut short.
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace lumeridan
