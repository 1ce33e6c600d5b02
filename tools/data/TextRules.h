#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumeridan {

// What a name or a region may hold so that its line loads as intended and its announcement reads
// well: valid UTF-8 without control characters; a name without commas and not starting with '#';
// no leading or trailing blanks; at most kLongestText bytes.
constexpr std::size_t kLongestText = 100;

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The text as it may be written: control characters (tabs, line ends, NUL, DEL) become blanks,
// runs of blanks become one, leading and trailing blanks go, and a text longer than kLongestText
// bytes is cut at the last whole character that fits. Invalid UTF-8 sequences become '?'.
std::string CleanRegion(std::string_view text);
// The same, and each comma becomes ';' (a comma would end the name) and '#' characters at the
// start go (the line would be a comment).
std::string CleanName(std::string_view text);
// The same as CleanRegion for a text of a file's header (a licence runs long), cut only where the
// loader would stop reading the line.
constexpr std::size_t kLongestHeaderText = 1000;
std::string CleanHeaderText(std::string_view text);

// True when CleanRegion or CleanName would give text back as it is, as most texts are: a caller
// that holds the text already need not copy it.
bool IsCleanRegion(std::string_view text);
bool IsCleanName(std::string_view text);

// "1 line", "2 lines": count with the word it takes.
std::string Counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace lumeridan
