#include "links/simconnect/SimConnectLibrary_win32.h"

#include <windows.h>

// The library's exports and the callback it calls use the stdcall convention on 32-bit x86;
// compilers ignore the keyword on x64.
#define SIMCONNECT_API __stdcall

namespace {

using DispatchCallback = void(SIMCONNECT_API*)(const void* record, std::uint32_t size,
                                               void* context);

using OpenFunction = SimConnectResult(SIMCONNECT_API*)(SimConnectHandle* handle,
                                                       const char* clientName, HWND window,
                                                       std::uint32_t message, HANDLE event,
                                                       std::uint32_t configurationIndex);
using AddToDataDefinitionFunction = SimConnectResult(SIMCONNECT_API*)(
    SimConnectHandle handle, std::uint32_t definitionId, const char* variableName,
    const char* unitsName, std::uint32_t dataType, float epsilon, std::uint32_t datumId);
using RequestDataOnSimObjectFunction = SimConnectResult(SIMCONNECT_API*)(
    SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
    std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
    std::uint32_t interval, std::uint32_t limit);
using CallDispatchFunction = SimConnectResult(SIMCONNECT_API*)(SimConnectHandle handle,
                                                               DispatchCallback dispatch,
                                                               void* context);
using TextFunction = SimConnectResult(SIMCONNECT_API*)(SimConnectHandle handle,
                                                       std::uint32_t textType, float durationSec,
                                                       std::uint32_t eventId, std::uint32_t size,
                                                       const char* text);
using CloseFunction = SimConnectResult(SIMCONNECT_API*)(SimConnectHandle handle);

// Carries the caller's portable callback through the library's stdcall one.
struct DispatchTarget {
    SimConnectDispatchProc dispatch;
    void* context;
};

void SIMCONNECT_API ForwardRecord(const void* record, std::uint32_t size, void* context) {
    const auto* target = static_cast<const DispatchTarget*>(context);
    target->dispatch(record, size, target->context);
}

template <typename Function>
bool Resolve(HMODULE module, const char* name, Function& function) {
    // Through the generic function pointer type, which converts to any other without a warning.
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

}  // namespace

struct SimConnectLibrary::Functions {
    OpenFunction open = nullptr;
    AddToDataDefinitionFunction addToDataDefinition = nullptr;
    RequestDataOnSimObjectFunction requestDataOnSimObject = nullptr;
    CallDispatchFunction callDispatch = nullptr;
    TextFunction text = nullptr;
    CloseFunction close = nullptr;

    bool ResolveAll(HMODULE module) {
        return Resolve(module, "SimConnect_Open", open) &&
               Resolve(module, "SimConnect_AddToDataDefinition", addToDataDefinition) &&
               Resolve(module, "SimConnect_RequestDataOnSimObject", requestDataOnSimObject) &&
               Resolve(module, "SimConnect_CallDispatch", callDispatch) &&
               Resolve(module, "SimConnect_Text", text) &&
               Resolve(module, "SimConnect_Close", close);
    }
};

const SimConnectLibrary::Functions* SimConnectLibrary::Loaded() {
    std::lock_guard lock(mutex_);
    if (functions_ != nullptr) {
        return functions_;
    }
    // Only the program's own directory, the system directories and the side-by-side assembly
    // (through the active activation context) are searched: never the current directory, where
    // anyone who can write a file could plant a library of the same name.
    // A library of the wrong architecture or without the six functions is as good as none.
    HMODULE module = LoadLibraryExW(L"SimConnect.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    missing_ = module == nullptr;
    if (missing_) {
        return nullptr;
    }
    Functions candidate;
    if (!candidate.ResolveAll(module)) {
        FreeLibrary(module);
        missing_ = true;
        return nullptr;
    }
    // Kept loaded for the life of the process: a handle may outlive the worker that opened it.
    static const Functions functions = candidate;
    functions_ = &functions;
    return functions_;
}

SimConnectResult SimConnectLibrary::SimConnect_Open(
    SimConnectHandle* handle, const char* clientName, void* notificationWindow,
    std::uint32_t notificationMessage, void* eventHandle, std::uint32_t configurationIndex) {
    const Functions* loaded = Loaded();
    if (loaded == nullptr) {
        return kSimConnectFailed;
    }
    return loaded->open(handle, clientName, static_cast<HWND>(notificationWindow),
                        notificationMessage, static_cast<HANDLE>(eventHandle), configurationIndex);
}

// The other calls follow a successful open, so the functions are there; the checks keep a call
// made out of turn harmless.
SimConnectResult SimConnectLibrary::SimConnect_AddToDataDefinition(
    SimConnectHandle handle, std::uint32_t definitionId, const char* variableName,
    const char* unitsName, std::uint32_t dataType, float epsilon, std::uint32_t datumId) {
    const Functions* loaded = Loaded();
    return loaded == nullptr ? kSimConnectFailed
                             : loaded->addToDataDefinition(handle, definitionId, variableName,
                                                           unitsName, dataType, epsilon, datumId);
}

SimConnectResult SimConnectLibrary::SimConnect_RequestDataOnSimObject(
    SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
    std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
    std::uint32_t interval, std::uint32_t limit) {
    const Functions* loaded = Loaded();
    return loaded == nullptr
               ? kSimConnectFailed
               : loaded->requestDataOnSimObject(handle, requestId, definitionId, objectId, period,
                                                flags, origin, interval, limit);
}

SimConnectResult SimConnectLibrary::SimConnect_CallDispatch(SimConnectHandle handle,
                                                            SimConnectDispatchProc dispatch,
                                                            void* context) {
    const Functions* loaded = Loaded();
    if (loaded == nullptr || dispatch == nullptr) {
        return kSimConnectFailed;
    }
    DispatchTarget target{dispatch, context};
    return loaded->callDispatch(handle, &ForwardRecord, &target);
}

SimConnectResult SimConnectLibrary::SimConnect_Text(SimConnectHandle handle, std::uint32_t textType,
                                                    float durationSec, std::uint32_t eventId,
                                                    std::uint32_t size, const char* text) {
    const Functions* loaded = Loaded();
    return loaded == nullptr ? kSimConnectFailed
                             : loaded->text(handle, textType, durationSec, eventId, size, text);
}

SimConnectResult SimConnectLibrary::SimConnect_Close(SimConnectHandle handle) {
    const Functions* loaded = Loaded();
    return loaded == nullptr ? kSimConnectFailed : loaded->close(handle);
}

std::string SimConnectLibrary::OpenProblem() const {
    std::lock_guard lock(mutex_);
    return missing_ ? "SimConnect library not found" : "";
}

SimConnectLibrary& ProcessSimConnectLibrary() {
    static SimConnectLibrary library;
    return library;
}
