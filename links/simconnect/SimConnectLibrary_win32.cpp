#include "links/simconnect/SimConnectLibrary_win32.h"

#include <windows.h>

#include <cstdint>

// The library's exports and the callback it calls use the stdcall convention on 32-bit x86;
// compilers ignore the keyword on x64.
#define SIMCONNECT_API __stdcall

namespace lumeridan {

namespace {

// Every call's result code: negative means failure.
using Result = std::int32_t;
using Handle = void*;

using DispatchCallback = void(SIMCONNECT_API*)(const void* record, std::uint32_t size,
                                               void* context);

using OpenFunction = Result(SIMCONNECT_API*)(Handle* handle, const char* clientName, HWND window,
                                             std::uint32_t message, HANDLE event,
                                             std::uint32_t configurationIndex);
using AddToDataDefinitionFunction = Result(SIMCONNECT_API*)(
    Handle handle, std::uint32_t definitionId, const char* variableName, const char* unitsName,
    std::uint32_t dataType, float epsilon, std::uint32_t datumId);
using RequestDataOnSimObjectFunction =
    Result(SIMCONNECT_API*)(Handle handle, std::uint32_t requestId, std::uint32_t definitionId,
                            std::uint32_t objectId, std::uint32_t period, std::uint32_t flags,
                            std::uint32_t origin, std::uint32_t interval, std::uint32_t limit);
using CallDispatchFunction = Result(SIMCONNECT_API*)(Handle handle, DispatchCallback dispatch,
                                                     void* context);
using TextFunction = Result(SIMCONNECT_API*)(Handle handle, std::uint32_t textType,
                                             float durationSec, std::uint32_t eventId,
                                             std::uint32_t size, const char* text);
using CloseFunction = Result(SIMCONNECT_API*)(Handle handle);

constexpr std::uint32_t kInt32 = 1;
constexpr std::uint32_t kFloat64 = 4;
constexpr std::uint32_t kNoDatumId = 0xFFFFFFFF;
constexpr std::uint32_t kUserAircraft = 0;
constexpr std::uint32_t kPeriodOnce = 1;
constexpr std::uint32_t kPrintedWhiteText = 0x101;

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

// Carries the caller's handler through the library's stdcall callback.
void SIMCONNECT_API ForwardRecord(const void* record, std::uint32_t size, void* context) {
    (*static_cast<const SimConnectRecordHandler*>(context))(record, size);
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

// The other calls follow a successful open; without one they do nothing, so a call made out of
// turn (a line shown by a run whose connection has gone) is harmless.
const SimConnectLibrary::Functions* SimConnectLibrary::Connected() {
    return handle_ == nullptr ? nullptr : Loaded();
}

bool SimConnectLibrary::Open(const std::string& clientName) {
    const Functions* loaded = Loaded();
    Handle handle = nullptr;
    if (loaded == nullptr ||
        loaded->open(&handle, clientName.c_str(), nullptr, 0, nullptr, 0) < 0) {
        return false;
    }
    handle_ = handle;
    identDefined_ = false;
    // The library reports nothing useful about a definition it was given: a failed one shows as
    // answers that never come.
    for (const SampleVariable& variable : kSampleVariables) {
        loaded->addToDataDefinition(handle_, SAMPLE_DEFINITION_ID, variable.name, variable.units,
                                    kFloat64, 0.0f, kNoDatumId);
    }
    return true;
}

bool SimConnectLibrary::RequestPosition() {
    const Functions* loaded = Connected();
    return loaded != nullptr &&
           loaded->requestDataOnSimObject(handle_, SAMPLE_REQUEST_ID, SAMPLE_DEFINITION_ID,
                                          kUserAircraft, kPeriodOnce, 0, 0, 0, 0) >= 0;
}

// A simulator without the variable answers with an exception record, which the link passes
// over: the button then never reads.
bool SimConnectLibrary::RequestIdent() {
    const Functions* loaded = Connected();
    if (loaded == nullptr) {
        return false;
    }
    if (!identDefined_) {
        loaded->addToDataDefinition(handle_, IDENT_DEFINITION_ID, "TRANSPONDER IDENT:1", "Bool",
                                    kInt32, 0.0f, kNoDatumId);
        identDefined_ = true;
    }
    return loaded->requestDataOnSimObject(handle_, IDENT_REQUEST_ID, IDENT_DEFINITION_ID,
                                          kUserAircraft, kPeriodOnce, 0, 0, 0, 0) >= 0;
}

bool SimConnectLibrary::Dispatch(const SimConnectRecordHandler& handler) {
    const Functions* loaded = Connected();
    if (loaded == nullptr || !handler) {
        return false;
    }
    // The handler outlives the call, which delivers every record before it returns.
    return loaded->callDispatch(handle_, &ForwardRecord,
                                const_cast<SimConnectRecordHandler*>(&handler)) >= 0;
}

bool SimConnectLibrary::ShowText(const std::string& text, float seconds) {
    const Functions* loaded = Connected();
    const auto size = static_cast<std::uint32_t>(text.size() + 1);
    return loaded != nullptr && loaded->text(handle_, kPrintedWhiteText, seconds, TEXT_EVENT_ID,
                                             size, text.c_str()) >= 0;
}

void SimConnectLibrary::Close() {
    if (const Functions* loaded = Connected()) {
        loaded->close(handle_);
    }
    handle_ = nullptr;
}

std::string SimConnectLibrary::OpenProblem() const {
    std::lock_guard lock(mutex_);
    return missing_ ? "SimConnect library not found" : "";
}

SimConnectLibrary& ProcessSimConnectLibrary() {
    static SimConnectLibrary library;
    return library;
}

}  // namespace lumeridan
