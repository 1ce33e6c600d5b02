#include "tools/win32-simconnect-dll/StandInSimConnect.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace lumeridan {

namespace {

constexpr HRESULT kFailed = static_cast<HRESULT>(0x80004005u);
constexpr DWORD kQuitKind = 3;
constexpr DWORD kObjectDataKind = 8;
constexpr std::size_t kSampleOffset = 40;
constexpr std::size_t kSampleBytes = 4 * sizeof(double);
// Any non-null value: callers treat the handle as opaque.
HANDLE const kConnection = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x5C));

using Record = std::vector<unsigned char>;

void Put32(Record& record, std::size_t offset, DWORD value) {
    std::memcpy(record.data() + offset, &value, sizeof(value));
}

Record MakeRecord(DWORD kind, std::size_t size) {
    Record record(size, 0);
    Put32(record, 0, static_cast<DWORD>(size));
    Put32(record, 4, 4);  // the library's record version
    Put32(record, 8, kind);
    return record;
}

struct StandIn {
    std::mutex mutex;
    std::vector<double> samples;
    std::size_t nextSample = 0;
    DWORD refusalsLeft = 0;
    std::deque<Record> waiting;
    std::string calls;
    std::set<DWORD> identDefinitions;
    bool identPressed = false;

    void Note(const char* format, ...) {
        char line[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        calls += line;
        calls += '\n';
    }

    // The answer to one request: the IDENT button, the next sample, or the quit notice once no
    // sample is left.
    void Answer(DWORD requestId, DWORD definitionId, DWORD objectId) {
        if (identDefinitions.count(definitionId) > 0) {
            return AnswerIdent(requestId, definitionId, objectId);
        }
        if (nextSample * 4 + 4 > samples.size()) {
            waiting.push_back(MakeRecord(kQuitKind, 12));
            return;
        }
        Record record = MakeRecord(kObjectDataKind, kSampleOffset + kSampleBytes);
        Put32(record, 12, requestId);
        Put32(record, 16, objectId);
        Put32(record, 20, definitionId);
        Put32(record, 36, 4);  // values in the record
        std::memcpy(record.data() + kSampleOffset, samples.data() + nextSample * 4, kSampleBytes);
        ++nextSample;
        waiting.push_back(std::move(record));
    }

    void AnswerIdent(DWORD requestId, DWORD definitionId, DWORD objectId);
};

void StandIn::AnswerIdent(DWORD requestId, DWORD definitionId, DWORD objectId) {
    Record record = MakeRecord(kObjectDataKind, kSampleOffset + sizeof(std::int32_t));
    Put32(record, 12, requestId);
    Put32(record, 16, objectId);
    Put32(record, 20, definitionId);
    Put32(record, 36, 1);  // values in the record
    Put32(record, kSampleOffset, identPressed ? 1 : 0);
    identPressed = false;
    waiting.push_back(std::move(record));
}

StandIn& State() {
    static StandIn state;
    return state;
}

}  // namespace

STANDIN_API HRESULT WINAPI SimConnect_Open(HANDLE* handle, const char* clientName, HWND window,
                                           DWORD message, HANDLE event, DWORD configurationIndex) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.Note("Open %s %p %lu %p %lu", clientName, static_cast<void*>(window), message, event,
               configurationIndex);
    if (state.refusalsLeft > 0) {
        --state.refusalsLeft;
        return kFailed;
    }
    *handle = kConnection;
    return S_OK;
}

STANDIN_API HRESULT WINAPI SimConnect_AddToDataDefinition(HANDLE handle, DWORD definitionId,
                                                          const char* variableName,
                                                          const char* unitsName, DWORD dataType,
                                                          float epsilon, DWORD datumId) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.Note("AddToDataDefinition %p %lu %s|%s %lu %g %lX", handle, definitionId, variableName,
               unitsName, dataType, static_cast<double>(epsilon), datumId);
    if (std::strncmp(variableName, "TRANSPONDER IDENT", 17) == 0) {
        state.identDefinitions.insert(definitionId);
    }
    return handle == kConnection ? S_OK : kFailed;
}

STANDIN_API HRESULT WINAPI SimConnect_RequestDataOnSimObject(HANDLE handle, DWORD requestId,
                                                             DWORD definitionId, DWORD objectId,
                                                             DWORD period, DWORD flags,
                                                             DWORD origin, DWORD interval,
                                                             DWORD limit) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.Note("RequestDataOnSimObject %p %lu %lu %lu %lu %lu %lu %lu %lu", handle, requestId,
               definitionId, objectId, period, flags, origin, interval, limit);
    if (handle != kConnection) {
        return kFailed;
    }
    state.Answer(requestId, definitionId, objectId);
    return S_OK;
}

STANDIN_API HRESULT WINAPI SimConnect_CallDispatch(HANDLE handle, StandInDispatchProc dispatch,
                                                   void* context) {
    std::deque<Record> records;
    {
        StandIn& state = State();
        std::lock_guard lock(state.mutex);
        state.Note("CallDispatch %p", handle);
        if (handle != kConnection) {
            return kFailed;
        }
        records.swap(state.waiting);
    }
    // Outside the lock: the callback may call back into the library.
    for (const Record& record : records) {
        dispatch(record.data(), static_cast<DWORD>(record.size()), context);
    }
    return S_OK;
}

STANDIN_API HRESULT WINAPI SimConnect_Text(HANDLE handle, DWORD textType, float durationSec,
                                           DWORD eventId, DWORD size, const void* text) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.Note("Text %p %lX %g %lu %lu %s", handle, textType, static_cast<double>(durationSec),
               eventId, size, static_cast<const char*>(text));
    return handle == kConnection ? S_OK : kFailed;
}

STANDIN_API HRESULT WINAPI SimConnect_Close(HANDLE handle) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.Note("Close %p", handle);
    return handle == kConnection ? S_OK : kFailed;
}

STANDIN_API void WINAPI StandIn_Configure(const double* samples, DWORD sampleCount,
                                          DWORD refusals) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.samples.assign(samples, samples + std::size_t{sampleCount} * 4);
    state.nextSample = 0;
    state.refusalsLeft = refusals;
    state.waiting.clear();
    state.calls.clear();
    state.identDefinitions.clear();
    state.identPressed = false;
}

STANDIN_API void WINAPI StandIn_PressIdent() {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    state.identPressed = true;
}

STANDIN_API DWORD WINAPI StandIn_CallRecord(char* buffer, DWORD capacity) {
    StandIn& state = State();
    std::lock_guard lock(state.mutex);
    if (capacity > 0) {
        const std::size_t copied = std::min<std::size_t>(state.calls.size(), capacity - 1);
        std::memcpy(buffer, state.calls.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<DWORD>(state.calls.size());
}

}  // namespace lumeridan
