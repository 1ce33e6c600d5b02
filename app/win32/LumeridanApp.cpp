#include "app/win32/LumeridanApp.h"

#include <commctrl.h>

#include "app/process/LumeridanProcess.h"
#include "app/win32/LumeridanDlg.h"
#include "app/win32/SettingsFile.h"
#include "app/win32/SimConnectAssembly.h"

bool CLumeridanApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    LumeridanProcess process;
    const SimConnectAssembly simConnect(GetModuleHandleW(nullptr), SimConnectManifests());
    SessionServices services = process.Services();
    for (LinkChoice& choice : services.links) {
        if (choice.mode == LinkMode::SimConnect) {
            choice.work = [&simConnect, work = choice.work](const AnnouncerSettings& settings,
                                                            std::stop_token stop) {
                simConnect.RunActivated([&] { work(settings, stop); });
            };
        }
    }
    const SettingsFile kept;
    if (ResetSettingsAsked()) {
        kept.Forget();
    }
    SavedSettings saved = kept.Read();
    CLumeridanDlg dialog(instance_, std::move(services), process.Status());
    process.UsePrompt(dialog.Controller().Prompt());
    dialog.Controller().SetStartSettings(saved.dialog);
    dialog.UseOutputSwitches(saved.outputs);
    dialog.UseOverlayPosition(saved.overlayPosition);
    dialog.UseDialogPlace(saved.dialogPlace);
    dialog.Controller().SetAcceptedListener([&kept, &saved](const DialogSettings& applied) {
        saved.dialog = applied;
        kept.Write(saved);
    });
    dialog.ShowRadarOf(process.Radar());
    process.SetAnnouncementObserver(dialog.Outputs().Observer());
    // Which data file may surprise the pilot, in the history as the console prints it.
    process.SetDataNotice([&dialog](const std::string& text) { dialog.ShowNotice(text); }, false);
    dialog.DoModal();
    // Every worker has ended by now: the dialog waits for them when it goes away. The output
    // switches and the overlay's place are kept as the pilot left them, whether or not "Set!" was
    // pressed.
    saved.outputs = dialog.CurrentOutputSwitches();
    saved.overlayPosition = dialog.CurrentOverlayPosition();
    saved.dialogPlace = dialog.CurrentDialogPlace();
    kept.Write(saved);
    return false;
}
