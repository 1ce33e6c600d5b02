#pragma once

#include <cstdint>

// Cuts a writable, NUL-terminated text into tokens in place: each token is terminated by
// overwriting its delimiter, so no token is copied and nothing is allocated.
class CStringTokenizer {
  public:
    CStringTokenizer(char* text, const char* delimiters, bool trimTrailing);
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
