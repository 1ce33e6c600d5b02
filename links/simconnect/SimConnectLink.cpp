#include "links/simconnect/SimConnectLink.h"

#include <chrono>

#include "links/common/LinkWorker.h"
#include "links/simconnect/SimConnectRecord.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

constexpr const char* kClientName = "Lumeridan1";

constexpr auto kDispatchPause = 100ms;
// A simulator that is loading or paused may not answer at once; one that has not answered by
// then is asked again at the next tick.
constexpr int kAnswerPasses = 30;

}  // namespace

SimConnectLink::SimConnectLink(SimConnectCalls& calls, LinkEnvironment& environment)
    : calls_(calls), environment_(environment) {}

SimConnectLink::SimConnectLink(std::unique_ptr<SimConnectCalls> calls, LinkEnvironment& environment)
    : ownedCalls_(std::move(calls)), calls_(*ownedCalls_), environment_(environment) {}

bool SimConnectLink::Open() {
    if (!calls_.Open(kClientName)) {
        return false;
    }
    open_ = true;
    quitNoticed_ = false;
    ident_.reset();
    return true;
}

bool SimConnectLink::KeepUp() {
    Dispatch();
    return !quitNoticed_;
}

std::optional<bool> SimConnectLink::IdentButton() {
    if (!open_ || !calls_.RequestIdent()) {
        return std::nullopt;
    }
    Dispatch();
    return ident_;
}

SampleRead SimConnectLink::ReadSample() {
    answer_.reset();
    awaitingSample_ = true;
    calls_.RequestPosition();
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
    calls_.Dispatch(
        [this](const void* record, std::uint32_t size) { OnSimConnectRecord(record, size); });
}

void SimConnectLink::OnSimConnectRecord(const void* record, std::uint32_t size) {
    const auto kind = SimConnectRecord::Kind(record, size);
    if (!kind) {
        return;
    }
    if (*kind == SimConnectRecord::kQuit) {
        quitNoticed_ = true;
    } else if (*kind == SimConnectRecord::kObjectData &&
               SimConnectRecord::RequestId(record, size) == IDENT_REQUEST_ID) {
        ident_ = SimConnectRecord::Ident(record, size);
    } else if (*kind == SimConnectRecord::kObjectData) {
        OnSampleData(record, size);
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
    // The library reports nothing back about a text it was given.
    return calls_.ShowText(announcement.text, static_cast<float>(announcement.displaySec));
}

void SimConnectLink::Close() {
    if (open_) {
        calls_.Close();
        open_ = false;
    }
}

}  // namespace lumeridan
