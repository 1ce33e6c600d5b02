#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program run by a test, with its standard output and error going to files that the test
// reads while it runs, and standard input from /dev/null or from a terminal the test types on.
// Killed when the object goes away.
class ChildProcess {
  public:
    enum class Input { None, Terminal };
    // Where standard output goes: the file Out reads, a pipe that is full and never read (as
    // into "| sleep 300"), a pipe whose reader has gone, or a full disk (/dev/full).
    enum class Output { File, FullPipe, ClosedPipe, FullDisk };

    // environment: variables to set (an empty value removes the variable).
    ChildProcess(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& outputDirectory, const std::string& name,
                 Input input = Input::None, Output output = Output::File);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::string Out() const;
    std::string Err() const;
    // Waits until text appears on standard output or error (whichever is named), at most limit.
    bool WaitForOut(const std::string& text, std::chrono::milliseconds limit) const;
    bool WaitForErr(const std::string& text, std::chrono::milliseconds limit) const;

    // Types text on the terminal (Input::Terminal only).
    void Type(const std::string& text) const;
    void Signal(int signalNumber) const;
    pid_t Pid() const { return pid_; }
    // The exit status once the program has ended, or nullopt if it has not within limit (or was
    // ended by a signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    int terminal_ = -1;    // the test's end of the terminal
    int unreadPipe_ = -1;  // the read end of a full pipe, kept open and never read
    bool reaped_ = false;
    std::optional<int> status_;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
};

// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
