#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "core/FlightSample.h"
#include "links/common/LinkEnvironment.h"
#include "links/flightgear/FlightGearEndpoint.h"
#include "links/flightgear/FlightGearHttp.h"

// The FlightGear link: reads the aircraft's position from the simulator's property server (its
// --httpd option) and shows lines there through its show-message command. HTTP keeps no
// connection to lose, so the link never has to reconnect: every tick simply asks again, and the
// status line says whether the last read found the simulator.
class FlightGearLink {
  public:
    FlightGearLink(LinkEnvironment& environment, FlightGearEndpoint endpoint,
                   FlightGearLimits limits = {});

    // The worker: waits for a first good read (retrying every 3 s until stopped), then reads one
    // sample per tick and hands it to the core until stopped. Returns 0.
    int Run();

    // The position now, or nothing when the simulator did not answer with one in time.
    std::optional<FlightSample> ReadSample() const;

    // Shows text on the simulator's screen for displaySec seconds; false when it was not taken.
    bool ShowText(const char* text, std::int32_t displaySec) const;

    // Takes effect from the next exchange; the settings dialog or the command line set it.
    void SetEndpoint(FlightGearEndpoint endpoint);
    FlightGearEndpoint Endpoint() const;

  private:
    bool WaitForConnection();
    void ServeTicks();
    void ServeTick(bool& lost);
    FlightGearHttp Http() const;

    LinkEnvironment& environment_;
    FlightGearLimits limits_;
    mutable std::mutex endpointMutex_;
    FlightGearEndpoint endpoint_;
};
