#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/cli/TerminalInput.h"

namespace lumeridan {

namespace {

// How often a wait for the user's answer looks whether it should give up.
constexpr int kGiveUpCheckMs = 100;

}  // namespace

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> ReadStandardInputLine(const std::function<bool()>& giveUp) {
    std::string line;
    while (!giveUp()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, kGiveUpCheckMs);
        if (ready < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (ready <= 0) {
            continue;
        }
        // Byte by byte, so that nothing after the line is taken from the terminal.
        char byte = 0;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        line.push_back(byte);
    }
    return std::nullopt;
}

}  // namespace lumeridan
