#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeridan {

// The controller speaks UTF-8; Win32's W functions speak UTF-16.
std::wstring WidenUtf8(std::string_view text);
std::string NarrowToUtf8(std::wstring_view text);

// A path in the narrow form the C library opens files with: the process's ANSI code page (UTF-8
// where the manifest's code page setting is honoured). nullopt when a character has no exact
// equivalent there, since a substitute character would name a different file or none.
std::optional<std::string> NarrowToAnsiPath(std::wstring_view path);

}  // namespace lumeridan
