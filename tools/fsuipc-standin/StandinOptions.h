#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// How the stand-in misbehaves once it has served the first `after` messages normally.
enum class Misbehaviour {
    None,
    NoAnswer,       // holds each message without ever answering
    BadAnswer,      // answers 0 instead of 1 and serves nothing
    RejectVersion,  // reports version words the client must refuse (from the first message on)
    Vanish,         // hangs up on the message and goes away
};

struct StandinOptions {
    std::string trackPath;  // empty: the aircraft sits at 0,0 on the ground
    // 0 advances one track sample per poll; otherwise replays in real time at this speed.
    double speed = 0.0;
    double sampleIntervalSec = 10.0;
    std::string className = "UIPCMAIN";
    Misbehaviour misbehaviour = Misbehaviour::None;
    unsigned after = 0;
    bool verbose = false;
};

// Parses the command line (without the program name); error holds the reason when it fails.
std::optional<StandinOptions> ParseStandinOptions(const std::vector<std::string>& arguments,
                                                  std::string& error);

extern const char* const kStandinUsage;

}  // namespace lumeridan
