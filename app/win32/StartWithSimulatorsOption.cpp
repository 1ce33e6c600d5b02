#include "app/win32/StartWithSimulatorsOption.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/install/DataSearch.h"
#include "app/install/StartWithSimulators.h"
#include "app/platform/win32/WideText.h"

namespace lumeridan::win32 {

namespace {

constexpr std::wstring_view kOption = L"--start-with-simulators";

// The word after the option ("" when it ends the line), or nothing without the option.
std::optional<std::string> ActionWord() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::optional<std::string> word;
    for (int i = 1; arguments != nullptr && i < count && !word; ++i) {
        if (std::wstring_view(arguments[i]) == kOption) {
            word = i + 1 < count ? NarrowToUtf8(arguments[i + 1]) : std::string();
        }
    }
    LocalFree(arguments);
    return word;
}

// A GUI program has no console of its own: it borrows the one of the shell that started it.
HANDLE OutputHandle() {
    const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
    if (given != nullptr && given != INVALID_HANDLE_VALUE) {
        return given;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return nullptr;
    }
    return CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

void WriteLines(const std::vector<std::string>& lines) {
    const HANDLE output = OutputHandle();
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    const bool console = GetConsoleMode(output, &mode);
    for (const std::string& line : lines) {
        DWORD written = 0;
        if (console) {
            const std::wstring wide = WidenUtf8(line + "\r\n");
            WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        } else {
            const std::string bytes = line + "\r\n";
            WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
    }
}

}  // namespace

std::optional<int> RunStartWithSimulatorsOption() {
    const std::optional<std::string> word = ActionWord();
    if (!word) {
        return std::nullopt;
    }
    const std::optional<StartWithSimulatorsAction> action = StartWithSimulatorsActionNamed(*word);
    if (!action) {
        WriteLines({"--start-with-simulators wants add, remove or status"});
        return 2;
    }
    const StartWithSimulatorsReport report =
        StartWithSimulators(*action, FoundSimulators(SimulatorLaunchFiles()), ThisProgram());
    WriteLines(report.lines);
    return report.done ? 0 : 1;
}

std::string ThisProgram() {
    const std::u8string program = ExecutablePath().u8string();
    return std::string(program.begin(), program.end());
}

}  // namespace lumeridan::win32
