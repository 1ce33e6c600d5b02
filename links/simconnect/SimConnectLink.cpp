#include "links/simconnect/SimConnectLink.h"

#include <chrono>
#include <cstring>

#include "links/simconnect/SimConnectRecord.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kClientName = "Lumeridan1";
constexpr const char* kWaitingText = "Waiting for connection with FSX...";
constexpr const char* kConnectedText = "Connected with FSX!";
constexpr const char* kLostText = "Lost connection with FSX!";

constexpr std::uint32_t kFloat64 = 4;
constexpr std::uint32_t kNoDatumId = 0xFFFFFFFF;
constexpr std::uint32_t kUserAircraft = 0;
constexpr std::uint32_t kPeriodOnce = 1;
constexpr std::uint32_t kPrintedWhiteText = 0x101;

constexpr auto kRetryPause = 3000ms;
constexpr auto kPassPause = 100ms;

struct SampleVariable {
    const char* name;
    const char* units;
};

// In the order of FlightSample's fields, which this order gives the answers.
constexpr SampleVariable kSampleVariables[] = {
    {"PLANE LATITUDE", "Degrees"},
    {"PLANE LONGITUDE", "Degrees"},
    {"PLANE ALTITUDE", "Feet"},
    {"PLANE HEADING DEGREES TRUE", "Degrees"},
};

}  // namespace

SimConnectLink::SimConnectLink(LinkEnvironment& environment, SimConnectCalls& calls)
    : environment_(environment), calls_(calls) {}

int SimConnectLink::Run() {
    quitNoticed_ = false;
    environment_.status.Publish(kWaitingText);
    if (!WaitForConnection()) {
        return 0;
    }
    environment_.status.Publish(kConnectedText);
    DefineSampleData();
    ServeUntilStopped();
    open_.store(false, std::memory_order_release);
    calls_.SimConnect_Close(simConnectHandle_);
    // The quit notice ended the connection: the status must not go on claiming it is there.
    if (quitNoticed_) {
        environment_.status.Publish(kLostText);
    }
    return 0;
}

bool SimConnectLink::WaitForConnection() {
    SimConnectHandle handle = nullptr;
    while (calls_.SimConnect_Open(&handle, kClientName, nullptr, 0, nullptr, 0) < 0) {
        // Gives way to a stop so that the dialog can start the next worker promptly.
        if (!SleepUnlessStopped(environment_, kRetryPause)) {
            return false;
        }
    }
    simConnectHandle_ = handle;
    open_.store(true, std::memory_order_release);
    return true;
}

void SimConnectLink::DefineSampleData() {
    for (const SampleVariable& variable : kSampleVariables) {
        calls_.SimConnect_AddToDataDefinition(simConnectHandle_, SAMPLE_DEFINITION_ID,
                                              variable.name, variable.units, kFloat64, 0.0f,
                                              kNoDatumId);
    }
}

void SimConnectLink::ServeUntilStopped() {
    while (!environment_.flags.stopRequested) {
        calls_.SimConnect_CallDispatch(simConnectHandle_, &SimConnectLink::OnSimConnectRecord,
                                       this);
        environment_.sleeper.Sleep(kPassPause);
        if (environment_.flags.tickPending) {
            RequestSample();
            environment_.flags.tickPending = false;
        }
    }
}

void SimConnectLink::RequestSample() {
    calls_.SimConnect_RequestDataOnSimObject(simConnectHandle_, SAMPLE_REQUEST_ID,
                                             SAMPLE_DEFINITION_ID, kUserAircraft, kPeriodOnce, 0, 0,
                                             0, 0);
}

void SimConnectLink::OnSimConnectRecord(const void* record, std::uint32_t size, void* context) {
    auto* link = static_cast<SimConnectLink*>(context);
    const auto kind = SimConnectRecord::Kind(record, size);
    if (link == nullptr || !kind) {
        return;
    }
    if (*kind == SimConnectRecord::kQuit) {
        link->quitNoticed_ = true;
        link->environment_.flags.stopRequested = true;
    } else if (*kind == SimConnectRecord::kObjectData) {
        link->OnSampleData(record, size);
    }
}

void SimConnectLink::OnSampleData(const void* record, std::uint32_t size) {
    if (SimConnectRecord::RequestId(record, size) != SAMPLE_REQUEST_ID) {
        return;
    }
    if (const auto sample = SimConnectRecord::Sample(record, size)) {
        environment_.processSample(*sample);
    }
}

void SimConnectLink::ShowText(const char* text, std::int32_t displaySec) {
    if (text == nullptr || !open_.load(std::memory_order_acquire)) {
        return;
    }
    const auto durationSec = static_cast<float>(static_cast<std::int16_t>(displaySec & 0xFFFF));
    const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
    calls_.SimConnect_Text(simConnectHandle_, kPrintedWhiteText, durationSec, TEXT_EVENT_ID, size,
                           text);
}

void RegisterSimConnectDisplay(TextDisplays& displays, SimConnectLink& link) {
    displays.Register(LinkSimConnect, [&link](const char* text, std::int32_t displaySec) {
        link.ShowText(text, displaySec);
    });
}
