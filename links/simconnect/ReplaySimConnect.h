#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/FlightSample.h"
#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectRecord.h"

namespace lumeridan {

// One line the program asked the simulator to show.
struct ShownText {
    std::string text;
    float durationSec = 0.0f;
};

// Stands in for the simulator where its client library is absent: opening succeeds once a track
// is configured and readable, each data request is answered on the next dispatch with the
// track's next sample, the quit notice follows the last sample, and every text shown is handed to
// a sink, for programs and tests that print or check it. Its IDENT button is off unless pressed
// (PressIdent): a press reads on at the next IDENT request, then off again.
class ReplaySimConnect final : public SimConnectCalls {
  public:
    using TextSink = std::function<void(const ShownText&)>;

    explicit ReplaySimConnect(std::string trackPath = {});

    // Set before a worker starts; each open reads the track afresh and replays it from its start.
    void SetTrackPath(std::string path);
    std::string TrackPath() const;
    bool IsConfigured() const { return !TrackPath().empty(); }
    void SetTextSink(TextSink sink);
    // Any thread: the pilot presses IDENT once.
    void PressIdent();

    // Why the last open failed; empty after a successful one.
    std::string LastError() const;
    std::string OpenProblem() const override { return LastError(); }

    bool Open(const std::string& clientName) override;
    bool RequestPosition() override;
    bool RequestIdent() override;
    bool Dispatch(const SimConnectRecordHandler& handler) override;
    bool ShowText(const std::string& text, float seconds) override;
    void Close() override;

  private:
    mutable std::mutex mutex_;
    std::string trackPath_;
    std::string lastError_;
    std::vector<FlightSample> samples_;
    std::size_t nextSample_ = 0;
    std::deque<SimConnectRecord::Bytes> pending_;
    bool open_ = false;
    bool identPressed_ = false;
    TextSink sink_;
};

// The environment variable that names a track to replay when no option does.
constexpr const char* kReplayTrackVariable = "LUMERIDAN_REPLAY_TRACK";

}  // namespace lumeridan
