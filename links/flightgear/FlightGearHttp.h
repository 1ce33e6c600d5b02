#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>

#include "links/common/NetworkEndpoint.h"

namespace lumeridan {

// Bounds on one exchange with the property server. The simulator answers once per frame, so a
// second is ordinary; the defaults leave room for a slow frame without holding up a stop for long.
struct FlightGearLimits {
    std::chrono::milliseconds requestTimeout{2000};
    std::size_t maxBodyBytes = 64 * 1024;
};

// One HTTP exchange with the property server, each on a connection of its own so that the
// worker and a display on another thread never share one. A refused or dropped connection, a
// status other than 200, an answer longer than maxBodyBytes, one that takes longer than
// requestTimeout in all, or a stop (which ends the exchange the moment it is requested, in any
// of its waits) all give no result.
class FlightGearHttp {
  public:
    FlightGearHttp(NetworkEndpoint endpoint, FlightGearLimits limits, std::stop_token stop = {});

    std::optional<std::string> Get(const std::string& path) const;
    std::optional<std::string> Post(const std::string& path, const std::string& jsonBody) const;

  private:
    std::optional<std::string> Send(const char* method, const std::string& path,
                                    const std::string& jsonBody) const;

    NetworkEndpoint endpoint_;
    FlightGearLimits limits_;
    std::stop_token stop_;
};

}  // namespace lumeridan
