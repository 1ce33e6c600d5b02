#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ConsoleOutput.h"

namespace lumeridan {

// lumeridan-cli with arguments (without the program name), on the process-wide core, links and
// status line: the lines shown, --help and --version go to shown, the status line and notices to
// err. Returns the exit status: 0 after a stop signal, the loss of the simulator with
// --exit-on-quit or the reader of the shown lines going away; 1 when output could not be written;
// 2 for a refused option.
int RunCli(const std::vector<std::string>& arguments, const LineWriter& shown, std::ostream& err);

}  // namespace lumeridan
