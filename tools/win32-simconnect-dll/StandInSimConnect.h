#pragma once

// A stand-in for the simulator's SimConnect.dll, for tests of the run-time loader: it exports the
// six functions the program uses under the library's names and calling convention, answers each
// sample request with the next replayed sample in a later dispatch, an IDENT request with the
// button, and records every call. Three further exports let a test set it up, press IDENT and read
// the record back.

#include <windows.h>

#include <cstdint>

#define STANDIN_API extern "C" __declspec(dllexport)

namespace lumeridan {

using StandInDispatchProc = void(CALLBACK*)(const void* record, DWORD size, void* context);

STANDIN_API HRESULT WINAPI SimConnect_Open(HANDLE* handle, const char* clientName, HWND window,
                                           DWORD message, HANDLE event, DWORD configurationIndex);
STANDIN_API HRESULT WINAPI SimConnect_AddToDataDefinition(HANDLE handle, DWORD definitionId,
                                                          const char* variableName,
                                                          const char* unitsName, DWORD dataType,
                                                          float epsilon, DWORD datumId);
STANDIN_API HRESULT WINAPI SimConnect_RequestDataOnSimObject(HANDLE handle, DWORD requestId,
                                                             DWORD definitionId, DWORD objectId,
                                                             DWORD period, DWORD flags,
                                                             DWORD origin, DWORD interval,
                                                             DWORD limit);
STANDIN_API HRESULT WINAPI SimConnect_CallDispatch(HANDLE handle, StandInDispatchProc dispatch,
                                                   void* context);
STANDIN_API HRESULT WINAPI SimConnect_Text(HANDLE handle, DWORD textType, float durationSec,
                                           DWORD eventId, DWORD size, const void* text);
STANDIN_API HRESULT WINAPI SimConnect_Close(HANDLE handle);

// Sets the stand-in up afresh: the first refusals opens fail; samples (four doubles each, in
// the sample order) answer the requests in turn; once they are used up, the next dispatch
// delivers the simulator's quit notice. Clears the call record.
STANDIN_API void WINAPI StandIn_Configure(const double* samples, DWORD sampleCount, DWORD refusals);
// The pilot presses IDENT once: a request under the definition that holds TRANSPONDER IDENT is
// answered with the button on, the requests after it with the button off again.
STANDIN_API void WINAPI StandIn_PressIdent();
// Copies the call record, one call per line, into buffer (always terminated); returns its full
// length.
STANDIN_API DWORD WINAPI StandIn_CallRecord(char* buffer, DWORD capacity);

}  // namespace lumeridan
