#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

namespace lumeridan {

// How writing one line of the shown lines went.
struct LineWrite {
    enum class Outcome { Written, ReaderGone, Failed };
    Outcome outcome = Outcome::Written;
    std::string reason;  // the system's words, when not written
};

// Writes bytes whole, or says why not. May block for as long as the reader lets it.
using LineWriter = std::function<LineWrite(const std::string& bytes)>;

// Standard output, written unbuffered; one file per platform.
LineWrite WriteStandardOutput(const std::string& bytes);

// Where the console program writes, from any thread: the lines the simulator shows on one
// channel, the status line's changes and the notices on the other stream. Each write is a whole
// line, so lines of different threads never mix and a reader sees them as they happen.
//
// The shown lines go out on a writer thread of their own, so that a reader who stops reading
// (a full pipe) never holds up the program: lines queue up to kQueuedLines, then the oldest are
// dropped. A reader that has gone for good ends the program through the reader-gone call; any
// other failure (a full disk) is told once on the notice stream and the program goes on.
class ConsoleOutput {
  public:
    static constexpr std::size_t kQueuedLines = 256;
    // How long Close waits for a writer that makes no progress.
    static constexpr std::chrono::milliseconds kStuckWrite{500};

    ConsoleOutput(LineWriter shown, std::ostream& notices);
    // Closes, see Close.
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    void ShownLine(const std::string& text);
    void Status(const std::string& text);
    // Prefixed with the program's name.
    void Notice(const std::string& text);
    // A question on the notice stream, left open for the answer on the same line.
    void Ask(const std::string& question);

    // Called once, on the writer thread, when the reader of the shown lines has gone. Any thread;
    // after SetReaderGone(nullptr) returns the previous call is never made again.
    void SetReaderGone(std::function<void()> onReaderGone);

    // Whether a shown line could not be written for any other reason than its reader going.
    bool LostLines() const;

    // Writes what is queued while the writer makes progress, then stops taking lines. A write
    // that is stuck is left behind with the lines after it, and the writer thread with it.
    void Close();

  private:
    struct Queue;
    void Report(const LineWrite& write);

    std::mutex noticesMutex_;
    std::ostream& notices_;
    std::shared_ptr<Queue> queue_;
};

extern const char* const kProgramName;

}  // namespace lumeridan
