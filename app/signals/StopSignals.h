#pragma once

#include <functional>

namespace lumeridan {

// Ctrl-C, SIGTERM, SIGHUP and, on Windows, the console's close, log-off and shut-down events,
// turned into one call of onStop on an ordinary thread, where it may take locks and post work. One
// instance at a time; one file per platform.
class StopSignals {
  public:
    explicit StopSignals(std::function<void()> onStop);
    // Restores the previous handling.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop has been signalled; safe from any thread.
    static bool Raised();
    // The program has ended its work: a console that is closing may now end the process.
    void Finished();
};

}  // namespace lumeridan
