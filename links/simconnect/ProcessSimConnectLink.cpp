#include "links/simconnect/ProcessSimConnectLink.h"

#include "core/AnnouncerSettings.h"

SimConnectLink& ProcessSimConnectLink() {
    static SimConnectLink link(ProcessLinkEnvironment(), ProcessSimConnectCalls());
    return link;
}

int RunSimConnectLink(void*) {
    return ProcessSimConnectLink().Run();
}

void SimConnectShowText(const char* text, std::int32_t displaySec) {
    ProcessSimConnectLink().ShowText(text, displaySec);
}

void RegisterSimConnectDisplay(TextDisplays& displays) {
    displays.Register(LinkSimConnect, &SimConnectShowText);
}
