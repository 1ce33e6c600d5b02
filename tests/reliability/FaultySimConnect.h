#pragma once

#include <deque>
#include <mutex>

#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectCalls.h"
#include "links/simconnect/SimConnectRecord.h"

namespace lumeridan {

// The replay substitute with the faults a simulator can show: records of any content and length
// slipped into the next dispatch, and the simulator gone (every call fails, no quit notice).
class FaultySimConnect final : public SimConnectCalls {
  public:
    explicit FaultySimConnect(ReplaySimConnect& replay) : replay_(replay) {}

    // Delivered by the next dispatch, before the substitute's own records.
    void Inject(SimConnectRecord::Bytes record);
    // Gone: opens and every other call fail until it comes back.
    void SetGone(bool gone);

    bool Open(const std::string& clientName) override;
    bool RequestPosition() override;
    bool Dispatch(const SimConnectRecordHandler& handler) override;
    bool ShowText(const std::string& text, float seconds) override;
    void Close() override;

  private:
    bool Gone() const;

    ReplaySimConnect& replay_;
    mutable std::mutex mutex_;
    std::deque<SimConnectRecord::Bytes> injected_;
    bool gone_ = false;
};

}  // namespace lumeridan
