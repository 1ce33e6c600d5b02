#pragma once

#include <mutex>

#include "links/simconnect/SimConnectCalls.h"

// The simulator's client library, SimConnect.dll, loaded at run time so that the program starts
// and its other link works on machines without it. Until the library and all six functions are
// found, opening fails as it does while the simulator is not running, so the worker keeps
// retrying; the library is looked for again at each attempt, and OpenProblem() tells the
// worker that it is missing.
class SimConnectLibrary final : public SimConnectCalls {
  public:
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
    std::string OpenProblem() const override;

    struct Functions;

  private:
    // The resolved functions, or null while the library is missing or incomplete.
    const Functions* Loaded();

    mutable std::mutex mutex_;
    const Functions* functions_ = nullptr;
    bool missing_ = false;  // the last attempt found no usable library
};

SimConnectLibrary& ProcessSimConnectLibrary();
