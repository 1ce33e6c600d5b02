#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "links/common/Link.h"
#include "links/common/LinkEnvironment.h"
#include "links/simconnect/SimConnectCalls.h"

namespace lumeridan {

// The SimConnect link over the simulator's library, the replay substitute or a test fake. The
// simulator answers a data request in a later dispatch, so a tick's read requests the sample and
// dispatches until the answer comes; between ticks the link keeps dispatching so that the quit
// notice is seen as soon as it comes. The IDENT button is asked for apart, under its own request.
class SimConnectLink final : public Link {
  public:
    SimConnectLink(SimConnectCalls& calls, LinkEnvironment& environment);
    // Over calls of its own, such as a replay substitute made for this link alone.
    SimConnectLink(std::unique_ptr<SimConnectCalls> calls, LinkEnvironment& environment);

    std::string DisplayName() const override { return "FSX"; }
    bool Open() override;
    std::string OpenProblem() const override { return calls_.OpenProblem(); }
    bool KeepUp() override;
    // Asks for the button on each call and gives the last answer that came: the simulator
    // answers in a later dispatch.
    std::optional<bool> IdentButton() override;
    SampleRead ReadSample() override;
    bool ShowText(const Announcement& announcement) override;
    void Close() override;

  private:
    void Dispatch();
    // Each received record. Reads nothing beyond size bytes of record.
    void OnSimConnectRecord(const void* record, std::uint32_t size);
    void OnSampleData(const void* record, std::uint32_t size);

    std::unique_ptr<SimConnectCalls> ownedCalls_;
    SimConnectCalls& calls_;
    LinkEnvironment& environment_;
    bool open_ = false;
    bool quitNoticed_ = false;
    bool awaitingSample_ = false;
    std::optional<FlightSample> answer_;
    std::optional<bool> ident_;
};

}  // namespace lumeridan
