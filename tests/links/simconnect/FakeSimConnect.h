#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectRecord.h"

namespace lumeridan {

// A scripted stand-in for the simulator's library: opens fail as scripted, dispatches deliver
// the records queued before them, and every call is written to a log with its arguments.
class FakeSimConnect final : public SimConnectCalls {
  public:
    struct TextCall {
        std::string text;
        float seconds;
    };

    // Results of the coming opens, in order; once they are used up, opens give afterwards.
    void ScriptOpenResults(std::vector<bool> results, bool afterwards = true);
    // What OpenProblem says, as a library that knows why it cannot open would.
    void SetOpenProblem(std::string problem);
    // Delivered, in order, by the next dispatch.
    void QueueRecord(SimConnectRecord::Bytes record);
    // Adds an event of the test's own (a pause, a status) to the log, to check the order of both.
    void Note(std::string event);

    std::vector<std::string> Log() const;
    // The logged calls of one function, e.g. "Open".
    std::vector<std::string> Calls(const std::string& function) const;
    std::vector<TextCall> Texts() const;

    bool Open(const std::string& clientName) override;
    bool RequestPosition() override;
    bool Dispatch(const SimConnectRecordHandler& handler) override;
    bool ShowText(const std::string& text, float seconds) override;
    void Close() override;
    std::string OpenProblem() const override;

  private:
    mutable std::mutex mutex_;
    std::deque<bool> openResults_;
    bool laterOpenResult_ = true;
    std::deque<SimConnectRecord::Bytes> records_;
    std::vector<std::string> log_;
    std::vector<TextCall> texts_;
    std::string openProblem_;
};

}  // namespace lumeridan
