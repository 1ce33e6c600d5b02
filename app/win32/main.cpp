#include <windows.h>

#include "app/win32/LumeridanApp.h"

using namespace lumeridan;
using namespace lumeridan::win32;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    CLumeridanApp app(instance);
    app.InitInstance();
    return 0;
}
