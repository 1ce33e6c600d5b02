#include "app/win32/LumeridanApp.h"

#include <commctrl.h>

#include "app/process/LumeridanProcess.h"
#include "app/win32/LumeridanDlg.h"
#include "app/win32/SettingsFile.h"
#include "app/win32/SimConnectAssembly.h"

namespace lumeridan::win32 {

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
    SettingsFile kept;
    if (ResetSettingsAsked()) {
        kept.RemoveAll();
    }
    CLumeridanDlg dialog(instance_, std::move(services), process.Status(), MakeSpeakers(), &kept);
    process.UsePrompt(dialog.Controller().Prompt());
    dialog.ShowRadarOf(process.Radar());
    process.SetAnnouncementObserver(dialog.Outputs().Observer());
    // Which data file may surprise the pilot, in the history as the console prints it.
    process.SetDataNotice([&dialog](const std::string& text) { dialog.ShowNotice(text); }, false);
    process.SetNotices([&dialog](const std::string& text) { dialog.ShowNotice(text); });
    // The dialog keeps its settings itself, on each accepted "&Set!" and when it closes.
    dialog.DoModal();
    return false;
}

}  // namespace lumeridan::win32
