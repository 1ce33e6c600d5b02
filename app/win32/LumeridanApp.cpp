#include "app/win32/LumeridanApp.h"

#include <commctrl.h>

#include "app/process/ProcessSetup.h"
#include "app/win32/LumeridanDlg.h"
#include "app/win32/SimConnectAssembly.h"

bool CLumeridanApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    // The data files are looked for in the working directory.
    ProcessSetup process("");
    const SimConnectAssembly simConnect(GetModuleHandleW(nullptr), SimConnectManifests());
    DialogServices services = process.Services();
    services.simConnectWorker = [&simConnect, worker = services.simConnectWorker] {
        simConnect.RunActivated(worker);
    };
    CLumeridanDlg dialog(instance_, std::move(services));
    process.UsePrompt(dialog.Controller().Prompt());
    dialog.DoModal();
    // Every worker has ended by now: the dialog waits for them when it goes away.
    return false;
}
