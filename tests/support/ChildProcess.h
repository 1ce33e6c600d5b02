#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// A program run by a test (the program under test, or a simulator stand-in), with its standard
// output and error going to files that the test reads while it runs, and standard input from
// /dev/null or from a terminal the test types on. Asked to end with SIGTERM when the object goes
// away, so that a stand-in takes its endpoint with it; killed if it does not end soon after.
// POSIX systems only: the Windows tests have their own, shaped by CreateProcess.
class ChildProcess {
  public:
    enum class Input { None, Terminal };
    // Where standard output goes: the file Out reads, a pipe that is full and never read (as
    // into "| sleep 300"), a pipe whose reader has gone, or a full disk (/dev/full).
    enum class Output { File, FullPipe, ClosedPipe, FullDisk };

    // command: the program's path and its arguments. environment: variables to set on top of the
    // test's own (an empty value removes the variable). The output files are name.out and
    // name.err in outputDirectory.
    ChildProcess(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& outputDirectory, const std::string& name,
                 Input input = Input::None, Output output = Output::File);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    std::string Out() const;
    std::string Err() const;
    // Waits until text appears on standard output or error (whichever is named), at most limit.
    bool WaitForOut(const std::string& text, std::chrono::milliseconds limit) const;
    bool WaitForErr(const std::string& text, std::chrono::milliseconds limit) const;
    // The next whole line of standard output not read before, without its line end, or nullopt
    // when none came within limit.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
    // The next line that starts with prefix, skipping the others; nullopt after limit.
    std::optional<std::string> WaitForLine(const std::string& prefix,
                                           std::chrono::milliseconds limit);

    // Types text on the terminal (Input::Terminal only).
    void Type(const std::string& text) const;
    void Signal(int signalNumber) const;
    // Sends signalNumber and waits until the program has ended: SIGTERM lets it clean up,
    // SIGKILL does not. Its exit status if it ended by itself before the signal reached it.
    std::optional<int> EndWith(int signalNumber);
    // Whether the program has ended, by itself or by a signal, within limit.
    bool Exited(std::chrono::milliseconds limit);
    // The exit status once the program has ended, or nullopt if it has not within limit (or was
    // ended by a signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  private:
    // Notes how the reaped program ended (status as waitpid gives it).
    void TakeStatus(int status);

    pid_t pid_ = -1;
    int terminal_ = -1;    // the test's end of the terminal
    int unreadPipe_ = -1;  // the read end of a full pipe, kept open and never read
    bool reaped_ = false;
    std::optional<int> status_;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
    std::size_t outRead_ = 0;  // how much of standard output ReadLine has handed out
};

}  // namespace lumeridan
