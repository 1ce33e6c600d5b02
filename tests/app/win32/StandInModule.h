#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "tests/app/win32/ChildProcess.h"

namespace lumeridan::win32 {

// The FSUIPC module stand-in running as a process of its own, with its window up.
class StandInModule {
  public:
    // arguments: options of lumeridan-win32-fsuipc-module besides --ready.
    explicit StandInModule(const std::wstring& arguments);
    ~StandInModule();
    StandInModule(const StandInModule&) = delete;
    StandInModule& operator=(const StandInModule&) = delete;

    // Whether the module's window came up.
    bool Ready() const { return ready_; }
    // Closes the module's window and waits for the process to end; true when it did.
    bool GoAway();

  private:
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

// The position every started module reports, as its command-line option.
inline constexpr const wchar_t* kModulePositionOption = L"--position 47.25,8.5,3500,270";

}  // namespace lumeridan::win32
