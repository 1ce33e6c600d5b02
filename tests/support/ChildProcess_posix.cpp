#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace lumeridan {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a program may take to end on the SIGTERM it gets when the object goes away.
constexpr auto kEndGrace = 3s;
// How often a wait looks again at the output files or the program's state.
constexpr auto kLookAgain = 5ms;

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitForText(const std::filesystem::path& path, const std::string& text,
                 std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (ReadWhole(path).find(text) == std::string::npos) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kLookAgain);
    }
    return true;
}

// The test's own environment with the given changes, as "NAME=value" entries.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) {
            entries.push_back(name + "=" + value);
        }
    }
    return entries;
}

// The argv or envp shape of words, pointing into them.
std::vector<char*> NullTerminated(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A pipe of one page that is full already: the next write blocks until someone reads.
bool FillPipe(int writeEnd) {
    fcntl(writeEnd, F_SETPIPE_SZ, 4096);
    const int flags = fcntl(writeEnd, F_GETFL);
    fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
    const std::string block(512, 'x');
    while (write(writeEnd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == EAGAIN;
    // The flag belongs to the shared open pipe: the child must get a blocking one.
    fcntl(writeEnd, F_SETFL, flags);
    return full;
}

// The descriptor the child writes standard output to, and the one the test keeps, if any.
struct OutputEnds {
    int child = -1;
    int kept = -1;
};

OutputEnds MakeOutput(ChildProcess::Output output) {
    if (output == ChildProcess::Output::File) {
        return {};
    }
    if (output == ChildProcess::Output::FullDisk) {
        return {open("/dev/full", O_WRONLY | O_CLOEXEC), -1};
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    if (output == ChildProcess::Output::ClosedPipe) {
        close(ends[0]);
        return {ends[1], -1};
    }
    FillPipe(ends[1]);
    return {ends[1], ends[0]};
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& outputDirectory, const std::string& name,
                           Input input, Output output)
    : outPath_(outputDirectory / (name + ".out")), errPath_(outputDirectory / (name + ".err")) {
    // Created before the start, so that a reader never finds them missing.
    std::ofstream(outPath_).close();
    std::ofstream(errPath_).close();
    int childTerminal = -1;
    if (input == Input::Terminal) {
        if (openpty(&terminal_, &childTerminal, nullptr, nullptr, nullptr) != 0) {
            return;
        }
        // Neither end stays open in the child beyond its standard input.
        fcntl(terminal_, F_SETFD, FD_CLOEXEC);
        fcntl(childTerminal, F_SETFD, FD_CLOEXEC);
    }
    const OutputEnds ends = MakeOutput(output);
    unreadPipe_ = ends.kept;

    // Spawned rather than forked: the tests start programs while their own threads run, and
    // nothing may run in a forked copy of a threaded process that could wait on a lock.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (childTerminal >= 0) {
        posix_spawn_file_actions_adddup2(&actions, childTerminal, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (ends.child >= 0) {
        posix_spawn_file_actions_adddup2(&actions, ends.child, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = ChildEnvironment(environment);
    const std::vector<char*> argv = NullTerminated(arguments);
    const std::vector<char*> envp = NullTerminated(variables);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (childTerminal >= 0) {
        close(childTerminal);
    }
    if (ends.child >= 0) {
        close(ends.child);
    }
}

ChildProcess::~ChildProcess() {
    Signal(SIGTERM);
    if (!Exited(kEndGrace)) {
        EndWith(SIGKILL);
    }
    if (terminal_ >= 0) {
        close(terminal_);
    }
    if (unreadPipe_ >= 0) {
        close(unreadPipe_);
    }
}

void ChildProcess::Type(const std::string& text) const {
    if (terminal_ >= 0) {
        [[maybe_unused]] const ssize_t written = write(terminal_, text.data(), text.size());
    }
}

std::string ChildProcess::Out() const {
    return ReadWhole(outPath_);
}

std::string ChildProcess::Err() const {
    return ReadWhole(errPath_);
}

bool ChildProcess::WaitForOut(const std::string& text, std::chrono::milliseconds limit) const {
    return WaitForText(outPath_, text, limit);
}

bool ChildProcess::WaitForErr(const std::string& text, std::chrono::milliseconds limit) const {
    return WaitForText(errPath_, text, limit);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        std::ifstream file(outPath_, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(outRead_));
        std::string line;
        // A line still being written has no end yet, which leaves the stream at its end.
        if (std::getline(file, line) && !file.eof()) {
            outRead_ += line.size() + 1;
            return line;
        }
        if (Clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kLookAgain);
    }
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& prefix,
                                                     std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (const auto line = ReadLine(
               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) {
        if (line->starts_with(prefix)) {
            return line;
        }
    }
    return std::nullopt;
}

void ChildProcess::Signal(int signalNumber) const {
    if (Started() && !reaped_) {
        kill(pid_, signalNumber);
    }
}

std::optional<int> ChildProcess::EndWith(int signalNumber) {
    if (Started() && !reaped_) {
        kill(pid_, signalNumber);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        TakeStatus(status);
    }
    return status_;
}

bool ChildProcess::Exited(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Started() && !reaped_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            TakeStatus(status);
        } else if (Clock::now() > deadline) {
            return false;
        } else {
            std::this_thread::sleep_for(kLookAgain);
        }
    }
    return reaped_;
}

void ChildProcess::TakeStatus(int status) {
    reaped_ = true;
    if (WIFEXITED(status)) {
        status_ = WEXITSTATUS(status);
    }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    return Exited(limit) ? status_ : std::nullopt;
}

}  // namespace lumeridan
