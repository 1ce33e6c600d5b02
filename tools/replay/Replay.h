#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumeridan {

// Runs lumeridan-replay with arguments (without the program name): the lines shown go to out,
// notices and errors to err. Without --data-dir the data files are looked for in
// searchDirectories (none: the working directory). Returns the exit status: 0; 1 when a line or
// picture cannot be written (the first failure is told on err); 2 for a bad option, data directory
// or track.
int RunReplay(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const std::vector<std::string>& searchDirectories = {});

}  // namespace lumeridan
