#include "tests/app/win32/ChildProcess.h"

#include <vector>

namespace lumeridan::win32 {

std::wstring BesideTestProgram(const std::wstring& fileName) {
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring directory(path.data(), length);
    directory.resize(directory.find_last_of(L"\\/") + 1);
    return directory + fileName;
}

std::wstring UniqueObjectName(const wchar_t* purpose) {
    static LONG counter = 0;
    return std::wstring(L"Lumeridan-test-") + purpose + L"-" +
           std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(InterlockedIncrement(&counter));
}

ChildProcess::ChildProcess(const std::wstring& programName, const std::wstring& arguments) {
    const std::wstring program = BesideTestProgram(programName);
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        id_ = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess() {
    if (process_ == nullptr) {
        return;
    }
    if (WaitForExit(0) == STILL_ACTIVE) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
    }
    CloseHandle(process_);
}

DWORD ChildProcess::WaitForExit(DWORD timeoutMs) const {
    WaitForSingleObject(process_, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

}  // namespace lumeridan::win32
