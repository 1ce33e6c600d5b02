#pragma once

#include <cstdint>

namespace lumeridan {

// Cuts a writable, NUL-terminated text into tokens in place: each token is terminated by
// overwriting its delimiter, so no token is copied and nothing is allocated.
class CStringTokenizer {
  public:
    CStringTokenizer(char* text, const char* delimiters, bool trimTrailing);
    // The same for a text whose length the caller already knows: length must be what strlen
    // would measure, up to the first NUL, so that the text is not read twice.
    CStringTokenizer(char* text, const char* delimiters, bool trimTrailing, std::int32_t length);
    virtual ~CStringTokenizer() = default;

    // The next token, ended by any character of delimiterSet or by the end of the text (an empty
    // set takes the rest of the text). Once the text is used up: a shared empty string.
    const char* NextToken(const char* delimiterSet);
    // The same with the delimiter set given at construction.
    const char* NextToken() { return NextToken(delimiters); }

    char* text;
    const char* delimiters;
    std::int32_t position;
    std::int32_t length;
    std::uint8_t trimTrailing;

  private:
    char* TokenEnd(const char* delimiterSet) const;
};

}  // namespace lumeridan
