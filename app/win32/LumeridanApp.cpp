#include "app/win32/LumeridanApp.h"

#include <commctrl.h>

#include "app/controller/DialogServices.h"
#include "app/controller/StopAwareSleeper.h"
#include "app/resources/ResourceIds.h"
#include "app/win32/LumeridanDlg.h"
#include "app/win32/SimConnectAssembly.h"
#include "core/ProcessCore.h"
#include "links/common/LinkEnvironment.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/simconnect/ProcessSimConnectLink.h"

bool CLumeridanApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    LinkEnvironment& environment = ProcessLinkEnvironment();
    LandmarkCore& core = ProcessLandmarkCore();
    // The core's pauses give way to a stop, so a hand-over never waits for a long selection.
    StopAwareSleeper coreSleeper(RealSleeper(), environment.flags);
    core.SetSleeper(coreSleeper);
    RegisterFsuipcDisplay(core.Displays());
    RegisterSimConnectDisplay(core.Displays());

    const SimConnectAssembly simConnect(GetModuleHandleW(nullptr), IDR_SIMCONNECT_MANIFEST);
    DialogServices services{
        environment.flags,
        environment.status,
        GetActiveSettings(),
        RealSleeper(),
        [&simConnect] { simConnect.RunActivated([] { RunSimConnectLink(nullptr); }); },
        [] { RunFsuipcLink(nullptr); },
    };
    {
        CLumeridanDlg dialog(instance_, std::move(services));
        core.SetPrompt(dialog.Controller().Prompt());
        dialog.DoModal();
        // Every worker has ended by now (the dialog waits for them when it goes away).
        core.SetPrompt(CancellingPrompt());
    }
    core.SetSleeper(RealSleeper());
    return false;
}
