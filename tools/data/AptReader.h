#pragma once

#include <memory>
#include <string_view>

#include "tools/data/Inputs.h"

namespace lumeridan {

// Whether start (a file's first bytes) is an apt.dat file: "I" or "A" on the first line and the
// version number opening the second.
bool IsAptStart(std::string_view start);

// The airports of an apt.dat file (X-Plane's versions 1000 to 1200, FlightGear's): others whose
// value is the longest runway in feet, and whose ident (the simulator's airport code) lets a
// later file's airport replace an earlier one's.
std::unique_ptr<InputParser> MakeAptParser(const SourceChoices& choices);

}  // namespace lumeridan
