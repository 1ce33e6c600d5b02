#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/SettingFields.h"
#include "app/joystick/AskButton.h"
#include "app/web/WebAddress.h"
#include "core/AnnouncerSettings.h"

namespace lumeridan {

// What lumeridan-cli was asked to do. The number fields are kept as typed, so that they are
// checked by the same rules, and refused with the same words, as the dialog's boxes.
struct CliOptions {
    LinkMode link = DialogSettings{}.linkMode;
    bool frontOnly = true;
    std::map<SettingField, std::string> fieldTexts;  // the numbers given; the rest keep defaults
    std::uint32_t kindMask = DialogSettings{}.kindMask;
    Wording wording;
    std::string dataDirectory;                  // empty: the current directory
    std::map<LinkMode, std::string> endpoints;  // by link, as its endpoint option gave it
    bool exitOnQuit = false;
    bool askWithIdent = false;  // a press of the transponder's IDENT button asks for a line
    bool verbose = false;
    bool simulatorText = true;
    bool speak = false;
    std::string speechWav;  // non-empty: speech goes to this WAV file, not the speakers
    bool overlay = false;   // asked for, and refused: the console has no window to float
    bool flightLog = true;
    std::string flightLogDirectory;  // empty: flights/ in the user's data directory
    bool help = false;
    bool version = false;
    // The live web page, when asked for.
    std::optional<WebAddress> web;
    // The joystick button that asks for a line now, when one was named.
    std::optional<AskButton> askButton;
};

struct CliOptionsResult {
    CliOptions options;
    std::optional<std::string> error;  // starts with the offending option or argument
};

// Parses the arguments (without the program name) against the options of this build's links.
CliOptionsResult ParseCliOptions(const std::vector<std::string>& arguments);

// The option that gives a number field, for messages about that field ("--range").
std::string OptionOfField(SettingField field);

// --help's text.
std::string CliUsage();

}  // namespace lumeridan
