#include <io.h>

#include <cstdio>
#include <iostream>

#include "app/cli/TerminalInput.h"

namespace lumeridan {

bool StandardInputIsTerminal() {
    return _isatty(_fileno(stdin)) != 0;
}

// Ctrl-C or closing the console aborts a pending console read, which then ends like the end of
// input, so the wait needs no other way to give up.
std::optional<std::string> ReadStandardInputLine(const std::function<bool()>& giveUp) {
    std::string line;
    if (giveUp() || !std::getline(std::cin, line) || giveUp()) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace lumeridan
