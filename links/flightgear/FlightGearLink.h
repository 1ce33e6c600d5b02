#pragma once

#include <optional>
#include <stop_token>

#include "core/FlightSample.h"
#include "links/common/Link.h"
#include "links/common/NetworkEndpoint.h"
#include "links/flightgear/FlightGearHttp.h"

namespace lumeridan {

// Where FlightGear's property server listens unless told otherwise (its --httpd=5400).
inline const NetworkEndpoint kFlightGearDefaultEndpoint{"127.0.0.1", 5400};
// The variable that overrides that default, HOST:PORT.
inline constexpr const char* kFlightGearEndpointVariable = "LUMERIDAN_FLIGHTGEAR";

// The FlightGear link: reads the aircraft's position from the simulator's property server (its
// --httpd option) and shows lines there through its show-message command. HTTP keeps no
// connection, so the link is "open" while the server answers: Open is one good read, and a read
// that finds no answer means the simulator has gone.
class FlightGearLink final : public Link {
  public:
    FlightGearLink(NetworkEndpoint endpoint, std::stop_token stop, FlightGearLimits limits = {});

    std::string DisplayName() const override { return "FlightGear"; }
    bool Open() override { return ReadPosition().has_value(); }
    // The transponder's IDENT input, as the shared transponder panels set it.
    std::optional<bool> IdentButton() override;
    SampleRead ReadSample() override;
    bool ShowText(const Announcement& announcement) override;
    void Close() override {}

    // The position now, or nothing when the simulator did not answer with one in time.
    std::optional<FlightSample> ReadPosition() const;

  private:
    FlightGearHttp Http() const;

    NetworkEndpoint endpoint_;
    std::stop_token stop_;
    FlightGearLimits limits_;
};

}  // namespace lumeridan
