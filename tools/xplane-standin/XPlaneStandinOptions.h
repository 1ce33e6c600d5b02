#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// What one run of lumeridan-xplane-standin was asked to do.
struct XPlaneStandinOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 49000;  // 0: one the system chooses, printed on the first line
    std::string trackPath;       // empty: the aircraft sits at 0,0 at sea level, heading north
    double sampleSec = 1.0;      // the track advances one sample this often; holds the last
    std::optional<double> silentAfterSec;   // from then on answers nothing, forever
    std::optional<double> restartAfterSec;  // then forgets every subscription and is away...
    double downSec = 8.0;                   // ...this long, ignoring all that comes
    bool garbage = false;                   // sends a malformed datagram before each answer
    bool foreign = false;  // sends each answer, with other values, from a second port too
    std::optional<double> identAfterSec;  // then the IDENT button is pressed, its light on 18 s
    bool help = false;
};

struct XPlaneStandinOptionsResult {
    XPlaneStandinOptions options;
    std::optional<std::string> error;  // names the offending option or argument
};

// Parses the command-line arguments (without the program name).
XPlaneStandinOptionsResult ParseXPlaneStandinOptions(const std::vector<std::string>& arguments);

// The --help text, also shown after a refusal.
std::string XPlaneStandinUsage();

}  // namespace lumeridan
