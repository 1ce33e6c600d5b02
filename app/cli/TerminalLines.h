#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumeridan {

// Standard input's lines while console mode runs, read on a thread of their own: a line the
// data-file prompt is waiting for answers it, and any other line (Enter) asks for a line now.
// Only one reader ever takes the terminal's bytes, so the two never split a line between them.
class TerminalLines {
  public:
    // readLine: one line without its line end, nullopt when input ended or reading should stop;
    // it is handed a test for the latter. ask: a line nobody waited for, on the reading thread.
    using LineReader =
        std::function<std::optional<std::string>(const std::function<bool()>& giveUp)>;
    TerminalLines(LineReader readLine, std::function<void()> ask);
    // Stops reading; no ask comes after it. A read that cannot be cut short (a Windows console)
    // is left to end with its line or with the program.
    ~TerminalLines();
    TerminalLines(const TerminalLines&) = delete;
    TerminalLines& operator=(const TerminalLines&) = delete;

    // The next line, for a question; nullopt when input ended or giveUp came true first.
    std::optional<std::string> Answer(const std::function<bool()>& giveUp);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace lumeridan
