#include "app/qt/ProcessSetup.h"

#include "core/ProcessCore.h"
#include "links/common/LinkEnvironment.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/simconnect/ProcessSimConnectLink.h"

ProcessSetup::ProcessSetup(const std::string& dataDirectory)
    : coreSleeper_(RealSleeper(), ProcessLinkEnvironment().flags) {
    LandmarkCore& core = ProcessLandmarkCore();
    core.SetSleeper(coreSleeper_);
    core.SetDataDirectory(dataDirectory);
    RegisterFsuipcDisplay(core.Displays());
    RegisterSimConnectDisplay(core.Displays());
}

ProcessSetup::~ProcessSetup() {
    LandmarkCore& core = ProcessLandmarkCore();
    core.SetPrompt(CancellingPrompt());
    core.SetSleeper(RealSleeper());
}

DialogServices ProcessSetup::Services() const {
    LinkEnvironment& environment = ProcessLinkEnvironment();
    return {
        environment.flags,
        environment.status,
        GetActiveSettings(),
        RealSleeper(),
        [] { RunSimConnectLink(nullptr); },
        [] { RunFsuipcLink(nullptr); },
    };
}

void ProcessSetup::UsePrompt(DataFilePrompt& prompt) {
    ProcessLandmarkCore().SetPrompt(prompt);
}
