#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/cli/ConsoleOutput.h"

namespace lumeridan {

// The console's "Cannot open data file!" prompt. With a terminal on standard input it names the
// file and asks for the path of one to open instead; an empty answer, the end of input or the
// program being stopped cancels. Without a terminal there is nobody to ask: the notice names the
// file and the prompt counts as cancelled. Either way the notice says why the file cannot be
// opened, in the system's words.
class TerminalPrompt {
  public:
    // readLine: one line from the terminal without its line end, nullopt when input ended or the
    // program is being stopped. Only used when interactive.
    using LineReader = std::function<std::optional<std::string>()>;

    TerminalPrompt(ConsoleOutput& output, bool interactive, LineReader readLine)
        : output_(output), interactive_(interactive), readLine_(std::move(readLine)) {}

    std::optional<std::string> AskForDataFile(const std::string& failedFileName);

  private:
    ConsoleOutput& output_;
    bool interactive_;
    LineReader readLine_;
};

}  // namespace lumeridan
