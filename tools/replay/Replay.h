#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs lumeridan-replay with arguments (without the program name): the lines shown go to out,
// notices and errors to err. Returns the exit status: 0, 1 when a picture could not be written, or
// 2 for a bad option or track.
int RunReplay(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
