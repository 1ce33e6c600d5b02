#pragma once

#include <optional>
#include <string>

#include "app/outputs/OutputTable.h"
#include "app/settings/SavedSettings.h"
#include "app/settings/SettingsStore.h"
#include "links/common/LinkFlags.h"

namespace lumeridan {

// The output switches of the dialogs besides the window's own, and the web page's.
enum class OutputSwitch {
    SimulatorText,
    Speak,
    Overlay,
    FlightLog,
};

// What both dialogs keep from one run to the next, and what their output switches turn. A view
// opens with Kept(), passes every switch the pilot turns and every place the pilot leaves a
// window here, and the keeper decides what goes to the store: the last accepted settings, the
// switches, the web page and the places. Views have it keep them on each accepted "&Set!" and
// when the dialog closes.
class SettingsKeeper {
  public:
    // Reads the store; without one the dialog opens with the defaults and keeps nothing.
    SettingsKeeper(SettingsStore* store, LinkFlags& flags, OutputTable& outputs);

    // What the dialog opens with; after that, what it would keep now.
    const SavedSettings& Kept() const { return kept_; }

    // Takes what a view opens with instead of what the store gave (before the window exists).
    void UseSwitches(const OutputSwitches& switches) { kept_.outputs = switches; }
    void UseOverlayPosition(std::optional<ScreenPoint> place) { kept_.overlayPosition = place; }
    void UseDialogPlace(std::optional<ScreenRect> place) { kept_.dialogPlace = place; }

    // The pilot turned a switch: its output follows at once (the simulator's own text through
    // the link flags, the others through the output table).
    void Switch(OutputSwitch which, bool on);
    // The web page as the pilot left it: served or not, and the address typed. An address that
    // cannot be read ("abc:99999") is not kept: the last one that could stays.
    void SetWebPage(bool on, const std::string& address);
    void SetCloseWithSimulator(bool on) { kept_.closeWithSimulator = on; }
    void SetAskButton(std::optional<AskButton> button) { kept_.askButton = std::move(button); }
    // The transponder's IDENT asks, or is not even read, from the next pass of the link on.
    void SetAskWithIdent(bool on);
    void SetAskShortcut(const std::optional<Shortcut>& shortcut) { kept_.askShortcut = shortcut; }
    void SetOverlayPosition(const ScreenPoint& place) { kept_.overlayPosition = place; }
    void SetDialogPlace(const ScreenRect& place) { kept_.dialogPlace = place; }

    // The settings of the last accepted "&Set!".
    void SetAccepted(const DialogSettings& applied) { kept_.dialog = applied; }
    // Writes everything to the store; false when the store could not keep it (true without one).
    bool Keep();
    // Where the settings are kept, for the message when they cannot be.
    std::string Place() const;

  private:
    SettingsStore* store_;
    LinkFlags& flags_;
    OutputTable& outputs_;
    SavedSettings kept_;
};

}  // namespace lumeridan
