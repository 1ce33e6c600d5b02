#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/DialogControls.h"

// What lumeridan-cli was asked to do. The settings are kept as the dialog's controls would hold
// them (box texts, radio buttons, kind boxes), so that the dialog's own field exchange checks
// them.
struct CliOptions {
    ControlId linkButton = IDC_LINK_FSUIPC;
    ControlId searchButton = IDC_FRONT_ONLY;
    // The number boxes given on the command line, as typed; the others keep their defaults.
    std::map<ControlId, std::string> boxTexts;
    // Bits of kKindBoxes: the kind boxes to tick.
    std::uint32_t kindBits = 0x3F;
    std::string dataDirectory;       // empty: the working directory
    std::string replayTrack;         // empty: LUMERIDAN_REPLAY_TRACK, if set
    std::string flightGearEndpoint;  // HOST:PORT; empty: LUMERIDAN_FLIGHTGEAR or the default
    bool exitOnQuit = false;
    bool help = false;
    bool version = false;
};

struct CliOptionsResult {
    CliOptions options;
    std::optional<std::string> error;  // starts with the offending option or argument
};

// Parses the arguments (without the program name). Values may follow their option as the next
// argument or after '='.
CliOptionsResult ParseCliOptions(const std::vector<std::string>& arguments);

// The option that fills a number box, for messages about that box ("--range").
std::string OptionOfBox(ControlId box);

extern const char* const kCliUsage;
