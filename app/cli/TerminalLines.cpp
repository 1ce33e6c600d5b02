#include "app/cli/TerminalLines.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace lumeridan {

namespace {

// How often a question waiting for its answer looks whether it should give up.
constexpr std::chrono::milliseconds kGiveUpCheck{100};

}  // namespace

// Shared with the reading thread, which may outlive its owner while its read cannot be cut short.
struct TerminalLines::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> ask;  // cleared when the owner goes
    bool closed = false;
    bool ended = false;
    bool waiting = false;  // a question waits for the next line
    std::optional<std::string> answer;

    bool Closed() {
        const std::lock_guard<std::mutex> lock(mutex);
        return closed;
    }

    void Take(std::string line) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (waiting) {
            answer = std::move(line);
            changed.notify_all();
        } else if (ask) {
            ask();
        }
    }

    void End() {
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    }
};

TerminalLines::TerminalLines(LineReader readLine, std::function<void()> ask)
    : state_(std::make_shared<State>()) {
    state_->ask = std::move(ask);
    std::thread([state = state_, readLine = std::move(readLine)] {
        const std::function<bool()> closed = [&state] { return state->Closed(); };
        while (std::optional<std::string> line = readLine(closed)) {
            state->Take(std::move(*line));
        }
        state->End();
    }).detach();
}

TerminalLines::~TerminalLines() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closed = true;
    state_->ask = nullptr;
    state_->changed.notify_all();
}

std::optional<std::string> TerminalLines::Answer(const std::function<bool()>& giveUp) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->waiting = true;
    state_->answer.reset();
    while (!state_->answer && !state_->ended && !state_->closed && !giveUp()) {
        state_->changed.wait_for(lock, kGiveUpCheck);
    }
    state_->waiting = false;
    return std::exchange(state_->answer, std::nullopt);
}

}  // namespace lumeridan
