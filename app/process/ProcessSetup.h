#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/controller/DialogServices.h"
#include "app/controller/StopAwareSleeper.h"
#include "core/DataFilePrompt.h"

// Tells of each line that a simulator took, after it was shown there.
using LineShown = std::function<void(const char* text)>;

// Where the links look for their simulators. Empty texts leave each link to its default.
struct LinkOptions {
    std::string replayTrack;         // the SimConnect replay substitute's track file
    std::string flightGearEndpoint;  // HOST:PORT of FlightGear's property server
};

// Points the process's links where options say; call before the first worker starts. Returns
// what is wrong with an option, beginning with the option's name ("--flightgear: ..."), or
// nothing when all were taken.
std::optional<std::string> ConfigureProcessLinks(const LinkOptions& options);

// Whether this program was built with the FlightGear link.
bool ProcessOffersFlightGear();

// What is wrong with LUMERIDAN_FLIGHTGEAR, which the link would quietly pass over for its
// default; nothing when it is unset, readable, or the link was not built.
std::optional<std::string> FlightGearVariableProblem();

// Prepares the process's landmark core and links for a settings dialog: the core's pauses give
// way to a stop, every link's display is registered (telling onShown of each line a simulator
// took) and the data files are looked for in dataDirectory (empty: the working directory). The
// destructor hands the core back to its defaults; by then every worker must have ended, which the
// dialog sees to when it goes away.
class ProcessSetup {
  public:
    explicit ProcessSetup(const std::string& dataDirectory, LineShown onShown = {});
    ~ProcessSetup();
    ProcessSetup(const ProcessSetup&) = delete;
    ProcessSetup& operator=(const ProcessSetup&) = delete;

    // The process-wide flags, status, settings block and the workers of the links this program
    // has (no FlightGear worker where that link was not built).
    DialogServices Services() const;
    // The dialog's prompt for files that cannot be opened, until the dialog has gone.
    void UsePrompt(DataFilePrompt& prompt);

  private:
    StopAwareSleeper coreSleeper_;
};
