#include "StringTokenizer.h"

#include <cstring>

namespace lumeridan {

namespace {

// Returned once the text is used up; never written to.
const char kUsedUp[] = "";

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::int32_t LengthOf(const char* text) {
    return static_cast<std::int32_t>(std::strlen(text));
}

}  // namespace

CStringTokenizer::CStringTokenizer(char* text, const char* delimiters, bool trimTrailing)
    : CStringTokenizer(text, delimiters, trimTrailing, LengthOf(text)) {}

CStringTokenizer::CStringTokenizer(char* text, const char* delimiters, bool trimTrailing,
                                   std::int32_t length)
    : text(text),
      delimiters(delimiters),
      position(0),
      length(length),
      trimTrailing(trimTrailing ? 1 : 0) {}

// Where the token starting at position ends: at the terminator or at a character of delimiterSet.
// No NUL lies between position and length (only characters before position are ever
// overwritten), so a single delimiter can be looked for with memchr, bounded by length.
char* CStringTokenizer::TokenEnd(const char* delimiterSet) const {
    char* const from = text + position;
    if (delimiterSet[0] == '\0' || delimiterSet[1] != '\0') {
        return from + std::strcspn(from, delimiterSet);
    }
    void* found = std::memchr(from, delimiterSet[0], static_cast<std::size_t>(length - position));
    return found != nullptr ? static_cast<char*>(found) : text + length;
}

const char* CStringTokenizer::NextToken(const char* delimiterSet) {
    if (position > length) {
        return kUsedUp;
    }
    char* const token = text + position;
    char* end = TokenEnd(delimiterSet);
    *end = '\0';
    position = static_cast<std::int32_t>(end - text) + 1;
    if (trimTrailing) {
        while (end != token && IsBlankOrTab(end[-1])) {
            *--end = '\0';
        }
    }
    return token;
}

}  // namespace lumeridan
