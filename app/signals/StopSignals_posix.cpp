#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <thread>

#include "app/signals/StopSignals.h"

namespace lumeridan {

namespace {

constexpr char kSignalByte = 's';
constexpr char kShutDownByte = 'q';
// A closed terminal (SIGHUP) ends the program as a stop does.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> raised{false};
// The self-pipe: the handler may only write, so a watcher thread turns the byte into the call.
std::atomic<int> pipeWriteEnd{-1};

extern "C" void OnStopSignal(int) {
    const int savedErrno = errno;
    raised = true;
    const int fd = pipeWriteEnd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &kSignalByte, 1);
    }
    errno = savedErrno;
}

struct State {
    int readEnd = -1;
    int writeEnd = -1;
    struct sigaction previous[std::size(kStopSignals)] = {};
    struct sigaction previousPipe = {};
    std::thread watcher;
};

State state;

void Watch(const std::function<void()>& onStop) {
    bool stopReported = false;
    while (true) {
        char byte = 0;
        const ssize_t got = read(state.readEnd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || byte == kShutDownByte) {
            return;
        }
        if (!stopReported) {
            stopReported = true;
            onStop();
        }
    }
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) {
    int ends[2];
    if (pipe(ends) != 0) {
        return;
    }
    state.readEnd = ends[0];
    state.writeEnd = ends[1];
    fcntl(state.readEnd, F_SETFD, FD_CLOEXEC);
    fcntl(state.writeEnd, F_SETFD, FD_CLOEXEC);
    // A full pipe must never block the handler; one byte is all the watcher needs.
    fcntl(state.writeEnd, F_SETFL, O_NONBLOCK);
    pipeWriteEnd = state.writeEnd;
    state.watcher = std::thread(Watch, std::move(onStop));

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &action, &state.previous[i]);
    }
    // A reader that went away shows as a failed write, which ends the program cleanly.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &state.previousPipe);
}

StopSignals::~StopSignals() {
    if (state.writeEnd < 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &state.previous[i], nullptr);
    }
    sigaction(SIGPIPE, &state.previousPipe, nullptr);
    pipeWriteEnd = -1;
    // Blocking now, so the shut-down byte cannot be lost to a pipe filled by signals.
    fcntl(state.writeEnd, F_SETFL, 0);
    [[maybe_unused]] const ssize_t written = write(state.writeEnd, &kShutDownByte, 1);
    state.watcher.join();
    close(state.readEnd);
    close(state.writeEnd);
    state = State{};
}

bool StopSignals::Raised() {
    return raised;
}

void StopSignals::Finished() {}

}  // namespace lumeridan
