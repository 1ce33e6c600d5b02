#include "links/simconnect/SimConnectLink.h"

#include <chrono>
#include <cstring>

#include "links/common/LinkWorker.h"
#include "links/simconnect/SimConnectRecord.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kClientName = "Lumeridan1";

constexpr std::uint32_t kFloat64 = 4;
constexpr std::uint32_t kNoDatumId = 0xFFFFFFFF;
constexpr std::uint32_t kUserAircraft = 0;
constexpr std::uint32_t kPeriodOnce = 1;
constexpr std::uint32_t kPrintedWhiteText = 0x101;

constexpr auto kDispatchPause = 100ms;
// A simulator that is loading or paused may not answer at once; one that has not answered by
// then is asked again at the next tick.
constexpr int kAnswerPasses = 30;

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

SimConnectLink::SimConnectLink(SimConnectCalls& calls, LinkEnvironment& environment)
    : calls_(calls), environment_(environment) {}

SimConnectLink::SimConnectLink(std::unique_ptr<SimConnectCalls> calls, LinkEnvironment& environment)
    : ownedCalls_(std::move(calls)), calls_(*ownedCalls_), environment_(environment) {}

bool SimConnectLink::Open() {
    SimConnectHandle handle = nullptr;
    if (calls_.SimConnect_Open(&handle, kClientName, nullptr, 0, nullptr, 0) < 0) {
        return false;
    }
    simConnectHandle_ = handle;
    open_ = true;
    quitNoticed_ = false;
    DefineSampleData();
    return true;
}

void SimConnectLink::DefineSampleData() {
    for (const SampleVariable& variable : kSampleVariables) {
        calls_.SimConnect_AddToDataDefinition(simConnectHandle_, SAMPLE_DEFINITION_ID,
                                              variable.name, variable.units, kFloat64, 0.0f,
                                              kNoDatumId);
    }
}

bool SimConnectLink::KeepUp() {
    Dispatch();
    return !quitNoticed_;
}

SampleRead SimConnectLink::ReadSample() {
    answer_.reset();
    awaitingSample_ = true;
    calls_.SimConnect_RequestDataOnSimObject(simConnectHandle_, SAMPLE_REQUEST_ID,
                                             SAMPLE_DEFINITION_ID, kUserAircraft, kPeriodOnce, 0, 0,
                                             0, 0);
    for (int pass = 0; pass < kAnswerPasses; ++pass) {
        Dispatch();
        if (answer_ || quitNoticed_) {
            break;
        }
        if (!SleepUnlessStopped(environment_, kDispatchPause)) {
            break;
        }
    }
    awaitingSample_ = false;
    // The last answer may come in the same dispatch as the quit notice: it is still the
    // aircraft's position, and the next pass sees the quit.
    if (answer_) {
        return SampleRead::Of(*answer_);
    }
    return quitNoticed_ ? SampleRead::Lost() : SampleRead::Missed();
}

void SimConnectLink::Dispatch() {
    calls_.SimConnect_CallDispatch(simConnectHandle_, &SimConnectLink::OnSimConnectRecord, this);
}

void SimConnectLink::OnSimConnectRecord(const void* record, std::uint32_t size, void* context) {
    auto* link = static_cast<SimConnectLink*>(context);
    const auto kind = SimConnectRecord::Kind(record, size);
    if (link == nullptr || !kind) {
        return;
    }
    if (*kind == SimConnectRecord::kQuit) {
        link->quitNoticed_ = true;
    } else if (*kind == SimConnectRecord::kObjectData) {
        link->OnSampleData(record, size);
    }
}

void SimConnectLink::OnSampleData(const void* record, std::uint32_t size) {
    // An answer that comes after its tick gave up is stale: the next tick asks afresh.
    if (!awaitingSample_ || SimConnectRecord::RequestId(record, size) != SAMPLE_REQUEST_ID) {
        return;
    }
    if (const auto sample = SimConnectRecord::Sample(record, size)) {
        answer_ = *sample;
    }
}

bool SimConnectLink::ShowText(const Announcement& announcement) {
    if (!open_) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(announcement.text.size() + 1);
    // The library reports nothing back about a text it was given.
    return calls_.SimConnect_Text(simConnectHandle_, kPrintedWhiteText,
                                  static_cast<float>(announcement.displaySec), TEXT_EVENT_ID, size,
                                  announcement.text.c_str()) >= 0;
}

void SimConnectLink::Close() {
    if (open_) {
        calls_.SimConnect_Close(simConnectHandle_);
        open_ = false;
    }
}
