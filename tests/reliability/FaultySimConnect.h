#pragma once

#include <deque>
#include <mutex>

#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectRecord.h"

// The replay substitute with the faults a simulator can show: records of any content and length
// slipped into the next dispatch, and the simulator gone (every call fails, no quit notice).
class FaultySimConnect final : public SimConnectCalls {
  public:
    explicit FaultySimConnect(ReplaySimConnect& replay) : replay_(replay) {}

    // Delivered by the next dispatch, before the substitute's own records.
    void Inject(SimConnectRecord::Bytes record);
    // Gone: opens and every other call fail until it comes back.
    void SetGone(bool gone);

    SimConnectResult SimConnect_Open(SimConnectHandle* handle, const char* clientName,
                                     void* notificationWindow, std::uint32_t notificationMessage,
                                     void* eventHandle, std::uint32_t configurationIndex) override;
    SimConnectResult SimConnect_AddToDataDefinition(SimConnectHandle handle,
                                                    std::uint32_t definitionId,
                                                    const char* variableName, const char* unitsName,
                                                    std::uint32_t dataType, float epsilon,
                                                    std::uint32_t datumId) override;
    SimConnectResult SimConnect_RequestDataOnSimObject(
        SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
        std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
        std::uint32_t interval, std::uint32_t limit) override;
    SimConnectResult SimConnect_CallDispatch(SimConnectHandle handle,
                                             SimConnectDispatchProc dispatch,
                                             void* context) override;
    SimConnectResult SimConnect_Text(SimConnectHandle handle, std::uint32_t textType,
                                     float durationSec, std::uint32_t eventId, std::uint32_t size,
                                     const char* text) override;
    SimConnectResult SimConnect_Close(SimConnectHandle handle) override;

  private:
    bool Gone() const;

    ReplaySimConnect& replay_;
    mutable std::mutex mutex_;
    std::deque<SimConnectRecord::Bytes> injected_;
    bool gone_ = false;
};
