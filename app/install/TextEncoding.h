#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeridan {

// The byte encodings of the simulators' XML files: they write Windows-1252, and files edited by
// hand are often UTF-8.
enum class TextEncoding { Utf8, Windows1252 };

// The encoding an XML declaration names ("" names none: UTF-8); nothing for one not read here.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);

// ASCII letters in lower case, every other byte as it is.
std::string AsciiLowered(std::string_view text);

void AppendUtf8(std::string& out, std::uint32_t codePoint);
// One byte of text in encoding, appended as UTF-8.
void AppendDecoded(std::string& out, char byte, TextEncoding encoding);

// The next code point of UTF-8 text from at, which moves past it. A malformed byte stands for
// itself, as in Windows-1252's upper half, so that nothing is lost.
std::uint32_t NextCodePoint(std::string_view utf8, std::size_t& at);

// A character's byte in Windows-1252, or nothing where the code page lacks it.
std::optional<char> Windows1252Byte(std::uint32_t codePoint);

}  // namespace lumeridan
