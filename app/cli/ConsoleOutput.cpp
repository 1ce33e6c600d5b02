#include "app/cli/ConsoleOutput.h"

#include <thread>

namespace lumeridan {

const char* const kProgramName = "lumeridan-cli";

// Shared with the writer thread, which may outlive the output when its write is stuck.
struct ConsoleOutput::Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> lines;
    std::uint64_t written = 0;  // lines finished, for Close to see progress
    bool writing = false;
    bool closed = false;
    bool readerGone = false;
    bool failureTold = false;
    std::function<void()> onReaderGone;
    std::thread writer;
};

ConsoleOutput::ConsoleOutput(LineWriter shown, std::ostream& notices)
    : notices_(notices), queue_(std::make_shared<Queue>()) {
    queue_->writer = std::thread([this, queue = queue_, shown = std::move(shown)] {
        std::unique_lock lock(queue->mutex);
        while (true) {
            queue->changed.wait(lock, [&] { return queue->closed || !queue->lines.empty(); });
            if (queue->lines.empty()) {
                return;
            }
            const std::string line = std::move(queue->lines.front());
            queue->lines.pop_front();
            queue->writing = true;
            lock.unlock();
            const LineWrite outcome = shown(line);
            lock.lock();
            queue->writing = false;
            ++queue->written;
            queue->changed.notify_all();
            if (queue->closed) {
                return;  // the output may be gone
            }
            if (outcome.outcome == LineWrite::Outcome::Written) {
                continue;
            }
            if (outcome.outcome == LineWrite::Outcome::ReaderGone) {
                // Nobody will read again: the rest is dropped and the program told once.
                queue->readerGone = true;
                queue->lines.clear();
                if (queue->onReaderGone) {
                    queue->onReaderGone();
                }
            } else if (!queue->failureTold) {
                queue->failureTold = true;
                lock.unlock();
                Report(outcome);
                lock.lock();
            }
        }
    });
}

ConsoleOutput::~ConsoleOutput() {
    Close();
}

void ConsoleOutput::Report(const LineWrite& write) {
    Notice("cannot write standard output: " + write.reason +
           "; going on, but lines are being lost");
}

void ConsoleOutput::ShownLine(const std::string& text) {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->closed || queue_->readerGone) {
            return;
        }
        if (queue_->lines.size() == kQueuedLines) {
            queue_->lines.pop_front();
        }
        queue_->lines.push_back(text + "\n");
    }
    queue_->changed.notify_all();
}

bool ConsoleOutput::LostLines() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->failureTold;
}

void ConsoleOutput::SetReaderGone(std::function<void()> onReaderGone) {
    std::lock_guard lock(queue_->mutex);
    queue_->onReaderGone = std::move(onReaderGone);
}

void ConsoleOutput::Close() {
    std::unique_lock lock(queue_->mutex);
    if (queue_->closed) {
        return;
    }
    while (!queue_->lines.empty() || queue_->writing) {
        const std::uint64_t before = queue_->written;
        if (!queue_->changed.wait_for(lock, kStuckWrite,
                                      [&] { return queue_->written != before; })) {
            break;
        }
    }
    queue_->closed = true;
    queue_->lines.clear();
    queue_->onReaderGone = nullptr;
    const bool stuck = queue_->writing;
    lock.unlock();
    queue_->changed.notify_all();
    if (stuck) {
        // The process ends soon; the thread ends with it, still owning what it uses.
        queue_->writer.detach();
    } else {
        queue_->writer.join();
    }
}

void ConsoleOutput::Status(const std::string& text) {
    std::lock_guard lock(noticesMutex_);
    notices_ << text << std::endl;
}

void ConsoleOutput::Notice(const std::string& text) {
    std::lock_guard lock(noticesMutex_);
    notices_ << kProgramName << ": " << text << std::endl;
}

void ConsoleOutput::Ask(const std::string& question) {
    std::lock_guard lock(noticesMutex_);
    notices_ << question << std::flush;
}

}  // namespace lumeridan
