#include "tests/cli/ChildProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitForText(const std::filesystem::path& path, const std::string& text,
                 std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ReadWhole(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

[[noreturn]] void BecomeChild(const std::vector<std::string>& command,
                              const std::map<std::string, std::string>& environment,
                              const std::filesystem::path& outPath,
                              const std::filesystem::path& errPath, int terminal, int givenOutput) {
    const int input = terminal >= 0 ? terminal : open("/dev/null", O_RDONLY);
    const int output =
        givenOutput >= 0 ? givenOutput : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || error < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
        dup2(error, 2) < 0) {
        _exit(127);
    }
    for (const auto& [name, value] : environment) {
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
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
    if (input == Input::Terminal &&
        openpty(&terminal_, &childTerminal, nullptr, nullptr, nullptr) != 0) {
        return;
    }
    const OutputEnds ends = MakeOutput(output);
    unreadPipe_ = ends.kept;
    pid_ = fork();
    if (pid_ == 0) {
        BecomeChild(command, environment, outPath_, errPath_, childTerminal, ends.child);
    }
    if (childTerminal >= 0) {
        close(childTerminal);
    }
    if (ends.child >= 0) {
        close(ends.child);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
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

void ChildProcess::Signal(int signalNumber) const {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, signalNumber);
    }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !reaped_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            if (WIFEXITED(status)) {
                status_ = WEXITSTATUS(status);
            }
        } else if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return status_;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}
