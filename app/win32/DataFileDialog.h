#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace lumeridan::win32 {

// "Cannot open data file!", then the open dialog: the path the user chose in the narrow form the
// core opens files with, or nullopt when they cancelled. A path with characters the ANSI code
// page cannot hold could never be opened, so it is treated like a file that failed to open: the
// message and the dialog come back.
std::optional<std::string> AskForDataFileWithDialog(HWND owner);

}  // namespace lumeridan::win32
