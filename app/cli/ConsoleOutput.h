#pragma once

#include <mutex>
#include <ostream>
#include <string>

// Where the console program writes, from any thread: the lines the simulator shows on one
// stream, the status line's changes and the notices on the other. Each write is a whole line,
// flushed at once, so lines of different threads never mix and a reader sees them as they happen.
class ConsoleOutput {
  public:
    ConsoleOutput(std::ostream& shown, std::ostream& notices) : shown_(shown), notices_(notices) {}

    void ShownLine(const std::string& text);
    void Status(const std::string& text);
    // Prefixed with the program's name.
    void Notice(const std::string& text);
    // A question on the notice stream, left open for the answer on the same line.
    void Ask(const std::string& question);

  private:
    std::mutex mutex_;
    std::ostream& shown_;
    std::ostream& notices_;
};

extern const char* const kProgramName;
