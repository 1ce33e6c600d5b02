#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/joystick/AskButton.h"
#include "app/settings/SettingsStore.h"
#include "app/shortcut/Shortcut.h"
#include "core/AnnouncerSettings.h"

namespace lumeridan {

// The settings as a settings file keeps them: one text a key, whatever the file's format.
using SettingsMap = std::map<std::string, std::string>;

// Which outputs are switched on besides the worker's link.
struct OutputSwitches {
    bool simulatorText = true;
    bool speak = false;
    bool overlay = false;
    bool flightLog = true;
};

// A window's top-left corner on the desktop, in the toolkit's pixels.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A window's place and size on the desktop, in the toolkit's pixels.
struct ScreenRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Everything remembered from one run to the next.
struct SavedSettings {
    DialogSettings dialog;
    OutputSwitches outputs;
    std::optional<ScreenPoint> overlayPosition;  // nullopt: where the overlay places itself
    std::optional<ScreenRect> dialogPlace;       // nullopt: the natural size, centred
    // The live web page: whether it is served, and where, as typed ("[HOST:]PORT"; empty: the
    // default). The address is checked when the page is opened, not here.
    bool webPage = false;
    std::string webAddress;
    // The program ends when the simulator says it quits, as a program it starts should.
    bool closeWithSimulator = false;
    // The joystick button that asks for a line; nothing: none does.
    std::optional<AskButton> askButton;
    // A press of the transponder's IDENT button in the cockpit asks for a line, as "Say it now".
    bool askWithIdent = false;
    // The keys that ask for a line from anywhere on the desktop; none unless the pilot chose them,
    // as any default might be one the simulator binds.
    std::optional<Shortcut> askShortcut;
};

// Reads what a settings file held. Every value stands alone: one that is missing, unreadable or
// outside what its box accepts gives that value's default, and the others are still taken, so a
// damaged or hand-edited file opens the dialog with as much of the pilot's choice as survives.
// Keys it does not know are ignored.
SavedSettings ReadSavedSettings(const SettingsMap& saved);

// The entries that ReadSavedSettings reads back as settings.
SettingsMap WriteSavedSettings(const SavedSettings& settings);

// The settings a store keeps, read as ReadSavedSettings reads a file's entries.
SavedSettings ReadSavedSettings(const SettingsStore& store);
// Writes every entry to the store; false when the store could not keep them.
bool WriteSavedSettings(SettingsStore& store, const SavedSettings& settings);

}  // namespace lumeridan
