#include "app/process/LinkTable.h"
#include "links/simconnect/ProcessSimConnectCalls.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectLink.h"

namespace lumeridan {

namespace {

// A track that cannot be replayed would leave the link waiting for ever; a trial open tells why
// before the worker starts.
LinkMaking MakeSimConnectLink(const std::string& track, LinkEnvironment& environment) {
    if (track.empty()) {
        return {std::make_unique<SimConnectLink>(ProcessSimConnectCalls(), environment), {}};
    }
    auto replay = std::make_unique<ReplaySimConnect>(track);
    if (!replay->Open("trial")) {
        return {nullptr, replay->LastError()};
    }
    replay->Close();
    return {std::make_unique<SimConnectLink>(std::move(replay), environment), {}};
}

}  // namespace

extern const LinkRow kSimConnectRow{
    LinkMode::SimConnect,
    "simconnect",
    "replay-track",
    "FILE",
    kReplayTrackVariable,
    "the SimConnect link replays the flight in FILE (one sample a line: "
    "latitude,longitude,altitudeFt,trueHeading) instead of talking to a simulator",
    &MakeSimConnectLink};

}  // namespace lumeridan
