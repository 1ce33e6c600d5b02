#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectRecord.h"

// A scripted stand-in for the simulator's library: opens fail as scripted, dispatches deliver
// the records queued before them, and every call is written to a log with its arguments. The
// handle it gives out is logged as "handle", any other as "other-handle", so a test sees that the
// link passes on the handle it was given.
class FakeSimConnect final : public SimConnectCalls {
  public:
    struct TextCall {
        SimConnectHandle handle;
        std::uint32_t textType;
        float durationSec;
        std::uint32_t eventId;
        std::uint32_t size;
        std::string text;
    };

    static inline const SimConnectHandle kHandle = reinterpret_cast<SimConnectHandle>(0x5C);

    // Results of the coming opens, in order; once they are used up, opens give afterwards.
    void ScriptOpenResults(std::vector<SimConnectResult> results, SimConnectResult afterwards = 0);
    // What OpenProblem says, as a library that knows why it cannot open would.
    void SetOpenProblem(std::string problem);
    // Delivered, in order, by the next dispatch.
    void QueueRecord(SimConnectRecord::Bytes record);
    // Adds an event of the test's own (a pause, a status) to the log, to check the order of both.
    void Note(std::string event);

    std::vector<std::string> Log() const;
    // The logged calls of one function, e.g. "SimConnect_Open".
    std::vector<std::string> Calls(const std::string& function) const;
    std::vector<TextCall> Texts() const;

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

  private:
    template <typename... Arguments>
    void Record(const char* function, const Arguments&... arguments);

    mutable std::mutex mutex_;
    std::deque<SimConnectResult> openResults_;
    SimConnectResult laterOpenResult_ = 0;
    std::deque<SimConnectRecord::Bytes> records_;
    std::vector<std::string> log_;
    std::vector<TextCall> texts_;
    std::string openProblem_;
};
