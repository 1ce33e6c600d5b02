#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeridan {

// A simulator's exe.xml: the programs it starts with itself, one Launch.Addon element each. Ours
// is the one named "Lumeridan" whose Path ends in Lumeridan.exe. Edits splice the file's text, so
// every other entry, comment and byte of layout stays as it was; what is added follows the file's
// encoding (UTF-8 or Windows-1252), line ends and indentation.

// What an edit of exe.xml came to.
struct LaunchListEdit {
    enum class Outcome { Changed, Unchanged, Refused };
    Outcome outcome = Outcome::Unchanged;
    std::string text;    // the whole new file, when Changed
    std::string reason;  // why the file cannot be edited, when Refused
};

// Makes ours the one entry that starts programPath (UTF-8), replacing ours that start another
// Lumeridan.exe; Unchanged when it is there already.
LaunchListEdit AddLaunchEntry(std::string_view file, std::string_view programPath);
// Takes our entries out, whatever program they start; Unchanged when there are none.
LaunchListEdit RemoveLaunchEntry(std::string_view file);

// The programs our entries start (UTF-8), or why the file cannot be read.
struct LaunchEntries {
    std::vector<std::string> programs;
    std::string problem;
};
LaunchEntries FindLaunchEntries(std::string_view file);

// A new exe.xml whose one entry starts programPath, as the simulators write theirs.
std::string NewLaunchList(std::string_view programPath);

}  // namespace lumeridan
