#include "tests/reliability/FaultySimConnect.h"

void FaultySimConnect::Inject(SimConnectRecord::Bytes record) {
    std::lock_guard lock(mutex_);
    injected_.push_back(std::move(record));
}

void FaultySimConnect::SetGone(bool gone) {
    std::lock_guard lock(mutex_);
    gone_ = gone;
}

bool FaultySimConnect::Gone() const {
    std::lock_guard lock(mutex_);
    return gone_;
}

SimConnectResult FaultySimConnect::SimConnect_Open(SimConnectHandle* handle, const char* clientName,
                                                   void* notificationWindow,
                                                   std::uint32_t notificationMessage,
                                                   void* eventHandle,
                                                   std::uint32_t configurationIndex) {
    if (Gone()) {
        return kSimConnectFailed;
    }
    return replay_.SimConnect_Open(handle, clientName, notificationWindow, notificationMessage,
                                   eventHandle, configurationIndex);
}

SimConnectResult FaultySimConnect::SimConnect_AddToDataDefinition(
    SimConnectHandle handle, std::uint32_t definitionId, const char* variableName,
    const char* unitsName, std::uint32_t dataType, float epsilon, std::uint32_t datumId) {
    if (Gone()) {
        return kSimConnectFailed;
    }
    return replay_.SimConnect_AddToDataDefinition(handle, definitionId, variableName, unitsName,
                                                  dataType, epsilon, datumId);
}

SimConnectResult FaultySimConnect::SimConnect_RequestDataOnSimObject(
    SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
    std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
    std::uint32_t interval, std::uint32_t limit) {
    if (Gone()) {
        return kSimConnectFailed;
    }
    return replay_.SimConnect_RequestDataOnSimObject(handle, requestId, definitionId, objectId,
                                                     period, flags, origin, interval, limit);
}

SimConnectResult FaultySimConnect::SimConnect_CallDispatch(SimConnectHandle handle,
                                                           SimConnectDispatchProc dispatch,
                                                           void* context) {
    std::deque<SimConnectRecord::Bytes> injected;
    {
        std::lock_guard lock(mutex_);
        if (gone_) {
            return kSimConnectFailed;
        }
        injected.swap(injected_);
    }
    for (const auto& record : injected) {
        // Exactly as long as it says, so the address sanitizer sees a read past its end.
        dispatch(record.data(), static_cast<std::uint32_t>(record.size()), context);
    }
    return replay_.SimConnect_CallDispatch(handle, dispatch, context);
}

SimConnectResult FaultySimConnect::SimConnect_Text(SimConnectHandle handle, std::uint32_t textType,
                                                   float durationSec, std::uint32_t eventId,
                                                   std::uint32_t size, const char* text) {
    if (Gone()) {
        return kSimConnectFailed;
    }
    return replay_.SimConnect_Text(handle, textType, durationSec, eventId, size, text);
}

SimConnectResult FaultySimConnect::SimConnect_Close(SimConnectHandle handle) {
    return replay_.SimConnect_Close(handle);
}
