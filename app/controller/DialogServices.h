#pragma once

#include <functional>

#include "core/AnnouncerSettings.h"
#include "core/Sleeper.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"

// A link worker's whole run: returns when the worker ends (stopRequested, or the simulator quit).
using WorkerEntry = std::function<void()>;

// What the dialog controller works on besides its view. The program passes the process-wide
// objects; tests pass their own.
struct DialogServices {
    LinkFlags& flags;
    StatusChannel& status;
    AnnouncerSettings& settings;
    Sleeper& sleeper;  // the 150 ms hand-over pauses on the dialog thread
    WorkerEntry simConnectWorker;
    WorkerEntry fsuipcWorker;
    // Empty where the program has no FlightGear link: the dialog then does not offer it.
    WorkerEntry flightGearWorker = {};
};
