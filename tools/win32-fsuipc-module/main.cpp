// A stand-in for the simulator's FSUIPC module, for tests of the client across processes:
//
//   lumeridan-win32-fsuipc-module [--class FS98MAIN|UIPCMAIN] [--reject-version] [--answer N]
//                                 [--position LAT,LON,ALTFT,HDG] [--ready EVENT]
//
// It serves request blocks until its window is closed (WM_CLOSE). --ready names an event that is
// set once the window exists.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tools/win32-fsuipc-module/ModuleWindow.h"

namespace lumeridan {

namespace {

bool ParsePosition(const wchar_t* text, FlightSample& position) {
    return std::swscanf(text, L"%lf,%lf,%lf,%lf", &position.latitude, &position.longitude,
                        &position.altitudeFt, &position.trueHeading) == 4;
}

bool ParseArguments(int argc, wchar_t** argv, ModuleSettings& settings, std::wstring& ready) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--reject-version") {
            settings.versionAccepted = false;
        } else if (option == L"--class" && hasValue) {
            settings.className = argv[++i];
        } else if (option == L"--answer" && hasValue) {
            settings.answer = std::wcstol(argv[++i], nullptr, 10);
        } else if (option == L"--position" && hasValue) {
            if (!ParsePosition(argv[++i], settings.position)) {
                return false;
            }
        } else if (option == L"--ready" && hasValue) {
            ready = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

}  // namespace lumeridan

using namespace lumeridan;

int wmain(int argc, wchar_t** argv) {
    ModuleSettings settings;
    std::wstring ready;
    if (!ParseArguments(argc, argv, settings, ready)) {
        std::fputs(
            "usage: lumeridan-win32-fsuipc-module [--class NAME] [--reject-version] "
            "[--answer N] [--position LAT,LON,ALTFT,HDG] [--ready EVENT]\n",
            stderr);
        return 2;
    }
    ModuleWindow module(settings);
    if (!module.Create(GetModuleHandleW(nullptr))) {
        std::fputs("lumeridan-win32-fsuipc-module: cannot create the module window\n", stderr);
        return 1;
    }
    if (!ready.empty()) {
        HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str());
        if (event != nullptr) {
            SetEvent(event);
            CloseHandle(event);
        }
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
