#pragma once

#include <functional>
#include <optional>
#include <string>

namespace lumeridan {

// Standard input as a terminal, one file per platform.

bool StandardInputIsTerminal();

// Reads one line from standard input, without its line end (a carriage return before it is
// dropped too). Returns nullopt at the end of input, or as soon as giveUp returns true.
std::optional<std::string> ReadStandardInputLine(const std::function<bool()>& giveUp);

}  // namespace lumeridan
