#include <windows.h>

#include <optional>

#include "app/win32/LumeridanApp.h"
#include "app/win32/StartWithSimulatorsOption.h"

using namespace lumeridan;
using namespace lumeridan::win32;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (const std::optional<int> exitCode = RunStartWithSimulatorsOption()) {
        return *exitCode;
    }
    CLumeridanApp app(instance);
    app.InitInstance();
    return 0;
}
