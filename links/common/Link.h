#pragma once

#include <optional>
#include <string>

#include "core/Announcer.h"
#include "core/FlightSample.h"

namespace lumeridan {

// What one tick's read gave: the aircraft, nothing this time, or the end of the connection.
struct SampleRead {
    enum class Outcome { Sample, Missed, Lost };

    Outcome outcome = Outcome::Missed;
    FlightSample sample;

    static SampleRead Of(const FlightSample& sample) { return {Outcome::Sample, sample}; }
    static SampleRead Missed() { return {Outcome::Missed, {}}; }
    static SampleRead Lost() { return {Outcome::Lost, {}}; }
};

// One way of talking to a simulator. The worker loop (LinkWorker.h) drives every link the same
// way: Open until it succeeds, KeepUp on every pass, ReadSample on every tick, ShowText for the
// lines of its linkMode, IdentButton on every pass while the pilot asks with IDENT, Close when
// the connection is lost or the worker stops. All calls come from the worker thread; a link gives
// way to stopRequested inside any wait of its own.
class Link {
  public:
    virtual ~Link() = default;

    // How the status texts name the simulator: "Waiting for connection with <name>...".
    virtual std::string DisplayName() const = 0;

    // One attempt to reach the simulator; false when it is not there (yet).
    virtual bool Open() = 0;
    // After a failed Open: why, in words for the status line, when the cause is something the
    // pilot must mend (a missing library, say); empty when the simulator is simply not there.
    virtual std::string OpenProblem() const { return {}; }

    // Called on every pass of the worker between ticks, so that a link whose simulator sends on
    // its own can take in what came. False when that showed the simulator has gone.
    virtual bool KeepUp() { return true; }

    // Whether the transponder's IDENT button is on now; nullopt when this link cannot tell (its
    // simulator has no such thing to read, or did not say this time). The worker turns a change
    // from off to on into an ask.
    virtual std::optional<bool> IdentButton() { return std::nullopt; }

    // The aircraft's position now, for one tick.
    virtual SampleRead ReadSample() = 0;

    // Shows the line inside the simulator for its display time; false when it was not taken.
    virtual bool ShowText(const Announcement& announcement) = 0;

    // Ends the connection; harmless when none is open.
    virtual void Close() = 0;
};

}  // namespace lumeridan
