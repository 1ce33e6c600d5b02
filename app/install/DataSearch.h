#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumeridan {

// Where a program looks for its landmark files when it is given no data directory: the working
// directory (""), then the user's own data directory, then the data installed with the program.
// Places that cannot be worked out are left out.
std::vector<std::string> DataSearchDirectories();

// The platform's rules, apart from where their inputs come from.
// $XDG_DATA_HOME/lumeridan, else $HOME/.local/share/lumeridan; %APPDATA%\Lumeridan on Windows.
// xdgDataHome is ignored on Windows; "" when nothing gives a place. Null means unset.
std::string UserDataDirectoryFrom(const char* xdgDataHome, const char* home);
// ../share/lumeridan/data beside the program's directory; data\ beside the .exe on Windows.
std::string ProgramDataDirectoryFrom(const std::filesystem::path& executable);

// The platform part: the user's data directory and the program's own file, "" when unknown.
std::string UserDataDirectory();
std::filesystem::path ExecutablePath();

}  // namespace lumeridan
