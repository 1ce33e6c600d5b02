#pragma once

#include <string>

namespace lumeridan {

// Puts the file at from in place of the one at to in one step, so that a reader of to sees the
// old file or the new one, never a part; false when that failed.
bool MoveFileOver(const std::string& from, const std::string& to);

// Whether the standard error stream goes to a terminal (where a progress line makes sense).
bool StandardErrorIsTerminal();

}  // namespace lumeridan
