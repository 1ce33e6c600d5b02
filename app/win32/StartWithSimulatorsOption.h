#pragma once

#include <optional>
#include <string>

namespace lumeridan::win32 {

// Lumeridan.exe --start-with-simulators add|remove|status, as the installer and scripts call it:
// carried out without a window, one line a simulator on the console it was started from (or its
// redirected output). Nothing when the command line does not ask for it; otherwise the exit code:
// 0 done, 1 a simulator's list was left untouched, 2 an unknown action.
std::optional<int> RunStartWithSimulatorsOption();

// This program's file (UTF-8), as the simulators' lists name it.
std::string ThisProgram();

}  // namespace lumeridan::win32
