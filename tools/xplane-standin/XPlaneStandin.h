#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/FlightSample.h"
#include "links/xplane/UdpSocket.h"
#include "tools/xplane-standin/XPlaneStandinOptions.h"

namespace lumeridan {

// A simulator that speaks X-Plane's RREF subscriptions: every client that subscribes gets the
// values it asked for, all of them in one datagram, at the highest frequency it asked for, from
// the socket its requests came to. Time is given by the caller, so that it can be anybody's.
class XPlaneStandin {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // foreign is the second socket of --foreign; it may be closed otherwise.
    XPlaneStandin(const XPlaneStandinOptions& options, std::vector<FlightSample> track,
                  UdpSocket& socket, UdpSocket& foreign, std::ostream& log, TimePoint start);

    // One pass: takes in every request waiting and sends every answer that is due.
    void Serve(TimePoint now);

  private:
    struct Client {
        std::map<std::int32_t, std::string> paths;  // by index
        std::int32_t frequency = 0;                 // the highest asked for
        TimePoint nextAnswer{};
    };

    enum class Phase { Serving, Restarting, Silent };

    Phase PhaseAt(TimePoint now) const;
    void EnterPhase(Phase phase);
    void TakeRequests(TimePoint now);
    void Subscribe(const UdpAddress& client, std::int32_t frequency, std::int32_t index,
                   const std::string& path, TimePoint now);
    Client& ClientAt(const UdpAddress& address);
    void Answer(const UdpAddress& address, Client& client, TimePoint now);
    FlightSample SampleAt(TimePoint now) const;
    bool IdentAt(TimePoint now) const;
    void SendGarbage(const UdpAddress& address);

    XPlaneStandinOptions options_;
    std::vector<FlightSample> track_;
    UdpSocket& socket_;
    UdpSocket& foreign_;
    std::ostream& log_;
    TimePoint start_;
    std::vector<std::pair<UdpAddress, Client>> clients_;  // a few at most: a plain list will do
    Phase phase_ = Phase::Serving;
    unsigned garbageSent_ = 0;
};

}  // namespace lumeridan
