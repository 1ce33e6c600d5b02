#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ConsoleOutput.h"

// lumeridan-cli with arguments (without the program name), on the process-wide core, links and
// status line: the lines shown go to shown, --help and --version to out, the status line and
// notices to err. Returns the exit status: 0 after a stop signal, the loss of the simulator with
// --exit-on-quit or the reader of the shown lines going away; 2 for a refused option.
int RunCli(const std::vector<std::string>& arguments, LineWriter shown, std::ostream& out,
           std::ostream& err);
