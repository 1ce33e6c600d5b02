#pragma once

#include <windows.h>

#include <string>

namespace lumeridan::win32 {

// A program started from the directory of the running test, ended at the latest when the object
// goes away.
class ChildProcess {
  public:
    // programName: a file beside the test program; arguments: the rest of its command line.
    ChildProcess(const std::wstring& programName, const std::wstring& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_; }
    // Waits at most timeoutMs for the end; its exit code, or STILL_ACTIVE.
    DWORD WaitForExit(DWORD timeoutMs) const;

  private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// The full path of a file beside the running test program.
std::wstring BesideTestProgram(const std::wstring& fileName);

// A fresh, unnamed-collision-free name for a kernel object of this test run.
std::wstring UniqueObjectName(const wchar_t* purpose);

}  // namespace lumeridan::win32
