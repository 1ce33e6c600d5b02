#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/FlightSample.h"
#include "protocol/fsuipc/ModuleServer.h"
#include "tools/fsuipc-standin/FsuipcStandin.h"

namespace lumeridan {

// How the module treats the messages it receives from now on.
enum class ModuleMode {
    Normal,
    Silent,          // holds every message without answering
    BadAnswer,       // answers 0 and serves nothing
    Garbage,         // overwrites the whole block with noise and answers 1
    RewriteHeaders,  // serves, then rewrites every record header with nonsense sizes and types
    Vanish,          // hangs up and goes away, as a simulator that quits
};

// The FSUIPC module on a thread of this process, serving the stand-in's offsets over the real
// local channel, whose behaviour a test switches while a link talks to it. Start again after a
// Stop or a vanish to bring a fresh module back, as a restarted simulator would.
class InProcessModule {
  public:
    InProcessModule(std::string directory, std::vector<FlightSample> track);
    ~InProcessModule();
    InProcessModule(const InProcessModule&) = delete;
    InProcessModule& operator=(const InProcessModule&) = delete;

    bool Start();
    // Ends serving and hangs up on every held message, as a module that was killed.
    void Stop();
    void SetMode(ModuleMode mode) { mode_ = mode; }
    // Messages received since construction, answered or not.
    std::size_t Received() const { return received_; }

  private:
    ModuleServer::Outcome Serve(std::uint8_t* block, std::size_t blockSize);

    std::string directory_;
    std::ostream discarded_{nullptr};
    FsuipcStandin standin_;
    std::unique_ptr<ModuleServer> server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<ModuleMode> mode_{ModuleMode::Normal};
    std::atomic<std::size_t> received_{0};
    std::uint32_t noise_ = 0x2545F491;  // server thread only
};

}  // namespace lumeridan
