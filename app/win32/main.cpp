#include <windows.h>

#include "app/install/DataSearch.h"
#include "app/win32/LumeridanApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    UseInstalledData();
    CLumeridanApp app(instance);
    app.InitInstance();
    return 0;
}
