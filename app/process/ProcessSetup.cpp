#include "app/process/ProcessSetup.h"

#include "app/process/ProcessFlightGear.h"
#include "core/ProcessCore.h"
#include "links/common/LinkEnvironment.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/simconnect/ProcessSimConnectLink.h"
#include "links/simconnect/ReplaySimConnect.h"

namespace {

void RegisterDisplays(TextDisplays& displays, const LineShown& onShown) {
    displays.Register(LinkFsuipc, [onShown](const char* text, std::int32_t displaySec) {
        // Only the low 16 bits of the display time reach the module.
        if (FsuipcShowText(text, static_cast<std::uint16_t>(displaySec))) {
            onShown(text);
        }
    });
    displays.Register(LinkSimConnect, [onShown](const char* text, std::int32_t displaySec) {
        // SimConnect reports nothing back about a text.
        SimConnectShowText(text, displaySec);
        onShown(text);
    });
    RegisterObservedFlightGearDisplay(displays, onShown);
}

}  // namespace

std::optional<std::string> ConfigureProcessLinks(const LinkOptions& options) {
    if (!options.flightGearEndpoint.empty()) {
        if (std::optional<std::string> problem =
                UseFlightGearEndpoint(options.flightGearEndpoint)) {
            return "--flightgear: " + *problem;
        }
    }
    if (!options.replayTrack.empty()) {
        ProcessReplaySimConnect().SetTrackPath(options.replayTrack);
    }
    return std::nullopt;
}

bool ProcessOffersFlightGear() {
    return static_cast<bool>(FlightGearWorker());
}

ProcessSetup::ProcessSetup(const std::string& dataDirectory, LineShown onShown)
    : coreSleeper_(RealSleeper(), ProcessLinkEnvironment().flags) {
    LandmarkCore& core = ProcessLandmarkCore();
    core.SetSleeper(coreSleeper_);
    core.SetDataDirectory(dataDirectory);
    RegisterDisplays(
        core.Displays(), onShown ? onShown : [](const char*) {});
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
        FlightGearWorker(),
    };
}

void ProcessSetup::UsePrompt(DataFilePrompt& prompt) {
    ProcessLandmarkCore().SetPrompt(prompt);
}
