#pragma once

#include <cstdint>
#include <string>

// The simulator's client library as this program uses it: six calls, declared here with the
// argument lists the program passes. The library is found at run time where it exists; a replay
// substitute and test fakes stand in for it elsewhere.

// Opaque connection handle that SimConnect_Open fills in.
using SimConnectHandle = void*;
// Every call's result code: negative means failure.
using SimConnectResult = std::int32_t;
// Called once per received record, on the thread inside SimConnect_CallDispatch. The record is
// size bytes long and valid only during the call.
using SimConnectDispatchProc = void (*)(const void* record, std::uint32_t size, void* context);

class SimConnectCalls {
  public:
    virtual ~SimConnectCalls() = default;

    virtual SimConnectResult SimConnect_Open(SimConnectHandle* handle, const char* clientName,
                                             void* notificationWindow,
                                             std::uint32_t notificationMessage, void* eventHandle,
                                             std::uint32_t configurationIndex) = 0;
    virtual SimConnectResult SimConnect_AddToDataDefinition(
        SimConnectHandle handle, std::uint32_t definitionId, const char* variableName,
        const char* unitsName, std::uint32_t dataType, float epsilon, std::uint32_t datumId) = 0;
    virtual SimConnectResult SimConnect_RequestDataOnSimObject(
        SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
        std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
        std::uint32_t interval, std::uint32_t limit) = 0;
    virtual SimConnectResult SimConnect_CallDispatch(SimConnectHandle handle,
                                                     SimConnectDispatchProc dispatch,
                                                     void* context) = 0;
    virtual SimConnectResult SimConnect_Text(SimConnectHandle handle, std::uint32_t textType,
                                             float durationSec, std::uint32_t eventId,
                                             std::uint32_t size, const char* text) = 0;
    virtual SimConnectResult SimConnect_Close(SimConnectHandle handle) = 0;

    // After a failed SimConnect_Open: why, when it is something the pilot must mend rather than
    // a simulator that is not running ("SimConnect library not found"); empty otherwise.
    virtual std::string OpenProblem() const { return {}; }
};

// The library's general failure code, returned by the substitutes for a call that cannot succeed.
constexpr SimConnectResult kSimConnectFailed = static_cast<SimConnectResult>(0x80004005u);
