#include "links/fsuipc/FsuipcLink.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/AnnouncerSettings.h"
#include "links/fsuipc/FsuipcConversions.h"
#include "links/fsuipc/FsuipcOffsets.h"

namespace {

constexpr const char* kWaitingText = "Waiting for connection with FS...";
constexpr const char* kConnectedText = "Connected with FS!";
constexpr const char* kLostText = "Lost connection with FS!";

constexpr std::chrono::milliseconds kConnectRetryPause{3000};
constexpr std::chrono::milliseconds kLoopPause{100};

// False when a stop ended the wait before the module was found.
bool ConnectUnlessStopped(LinkEnvironment& environment, CFSUIPC& client) {
    while (!environment.flags.stopRequested) {
        if (client.Open()) {
            return true;
        }
        if (!SleepUnlessStopped(environment, kConnectRetryPause)) {
            return false;
        }
    }
    return false;
}

void ServeTicks(LinkEnvironment& environment, CFSUIPC& client) {
    while (!environment.flags.stopRequested) {
        if (environment.flags.tickPending) {
            const bool wasSilent = client.resultCode() != Ok;
            FsuipcPollSample(client, environment.processSample);
            environment.flags.tickPending = false;
            // A failed exchange silences the link until the next start; say so rather than
            // leave "connected" on screen. An exchange cut short by a stop is no lost link.
            if (!wasSilent && client.resultCode() != Ok && !environment.flags.stopRequested) {
                environment.status.Publish(kLostText);
            }
        }
        environment.sleeper.Sleep(kLoopPause);
    }
}

}  // namespace

int RunFsuipcLink(LinkEnvironment& environment, CFSUIPC& client) {
    client.SetStopCheck([&flags = environment.flags] { return bool(flags.stopRequested); });
    environment.status.Publish(kWaitingText);
    if (ConnectUnlessStopped(environment, client)) {
        environment.status.Publish(kConnectedText);
        ServeTicks(environment, client);
    }
    client.Close();
    client.SetStopCheck({});
    return 0;
}

int RunFsuipcLink(void*) {
    return RunFsuipcLink(ProcessLinkEnvironment(), ProcessFsuipcClient());
}

void FsuipcPollSample(CFSUIPC& client,
                      const std::function<void(const FlightSample&)>& processSample) {
    if (client.resultCode() != Ok) {
        return;
    }
    FsuipcPositionWords words;
    client.QueueRead(fsuipc_offset::kLatitudeHigh, &words.latHigh);
    client.QueueRead(fsuipc_offset::kLatitudeLow, &words.latLow);
    client.QueueRead(fsuipc_offset::kLongitudeHigh, &words.lonHigh);
    client.QueueRead(fsuipc_offset::kLongitudeLow, &words.lonLow);
    client.QueueRead(fsuipc_offset::kAltitude, &words.altitudeMetres);
    client.QueueRead(fsuipc_offset::kHeading, &words.headingRaw);
    if (!client.Exchange()) {
        return;
    }
    processSample(ConvertPositionWords(words));
}

void FsuipcPollSample() {
    FsuipcPollSample(ProcessFsuipcClient(), ProcessLinkEnvironment().processSample);
}

bool FsuipcShowText(CFSUIPC& client, const char* text, std::uint16_t displaySec) {
    const std::size_t textBytes = std::strlen(text) + 1;
    client.QueueWrite(fsuipc_offset::kMessageText,
                      static_cast<std::uint32_t>(std::min<std::size_t>(textBytes, UINT32_MAX)),
                      text);
    const std::uint8_t timeBytes[2] = {static_cast<std::uint8_t>(displaySec),
                                       static_cast<std::uint8_t>(displaySec >> 8)};
    client.QueueWrite(fsuipc_offset::kMessageTime, sizeof timeBytes, timeBytes);
    return client.Exchange();
}

bool FsuipcShowText(const char* text, std::uint16_t displaySec) {
    return FsuipcShowText(ProcessFsuipcClient(), text, displaySec);
}

void RegisterFsuipcDisplay(TextDisplays& displays, CFSUIPC& client) {
    displays.Register(LinkFsuipc, [&client](const char* text, std::int32_t displaySec) {
        FsuipcShowText(client, text, static_cast<std::uint16_t>(displaySec));
    });
}

void RegisterFsuipcDisplay(TextDisplays& displays) {
    RegisterFsuipcDisplay(displays, ProcessFsuipcClient());
}
