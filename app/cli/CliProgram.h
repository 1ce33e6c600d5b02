#pragma once

#include <ostream>
#include <string>
#include <vector>

// lumeridan-cli with arguments (without the program name), on the process-wide core, links and
// status line: the lines shown go to out, the status line and notices to err. Returns the exit
// status: 0 after a stop signal (or the simulator's quit with --exit-on-quit), 2 for a refused
// option.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
