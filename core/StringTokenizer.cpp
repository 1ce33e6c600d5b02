#include "StringTokenizer.h"

#include <cstring>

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
    : text(text),
      delimiters(delimiters),
      position(0),
      length(LengthOf(text)),
      trimTrailing(trimTrailing ? 1 : 0) {}

const char* CStringTokenizer::NextToken(const char* delimiterSet) {
    if (position > length) {
        return kUsedUp;
    }
    char* const token = text + position;
    // strcspn stops at the terminator as well, and an empty set stops only there.
    char* end = token + std::strcspn(token, delimiterSet);
    *end = '\0';
    position = static_cast<std::int32_t>(end - text) + 1;
    if (trimTrailing) {
        while (end != token && IsBlankOrTab(end[-1])) {
            *--end = '\0';
        }
    }
    return token;
}
