#include <windows.h>

#include "app/win32/LumeridanApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    CLumeridanApp app(instance);
    app.InitInstance();
    return 0;
}
