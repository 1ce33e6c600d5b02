#pragma once

#include <atomic>
#include <cstdint>

#include "core/AnnouncerSettings.h"
#include "core/RelaxedAtomic.h"
#include "core/TextDisplays.h"
#include "links/common/LinkEnvironment.h"
#include "links/simconnect/SimConnectCalls.h"

constexpr std::uint32_t SAMPLE_DEFINITION_ID = 1;
constexpr std::uint32_t SAMPLE_REQUEST_ID = 0;
constexpr std::uint32_t TEXT_EVENT_ID = 2;

// The SimConnect link: one connection to the simulator, the worker that keeps it and the display
// that shows a line through it. The program runs one (see ProcessSimConnectLink.h); tests make
// their own over a fake library.
class SimConnectLink {
  public:
    SimConnectLink(LinkEnvironment& environment, SimConnectCalls& calls);

    // The worker: connects (retrying every 3 s until stopped), describes the sample data, then
    // dispatches and requests one sample per tick until stopped or told the simulator quits.
    int Run();

    // Shows one line for displaySec seconds (low 16 bits, signed). Does nothing while no
    // connection is open, since the handle may be unset or belong to a closed connection.
    void ShowText(const char* text, std::int32_t displaySec);

    // The dispatch callback; context is the link. Reads nothing beyond size bytes of record.
    static void OnSimConnectRecord(const void* record, std::uint32_t size, void* context);
    void OnSampleData(const void* record, std::uint32_t size);

    SimConnectHandle simConnectHandle() const { return simConnectHandle_; }

  private:
    bool WaitForConnection();
    void DefineSampleData();
    void ServeUntilStopped();
    void RequestSample();

    LinkEnvironment& environment_;
    SimConnectCalls& calls_;
    // Written by the worker only; read by the display, which a replaced FSUIPC worker's last pass
    // may call on its own thread. Not cleared on close.
    RelaxedAtomic<SimConnectHandle> simConnectHandle_{nullptr};
    // Published after the handle, so a display that sees it open also sees the handle.
    std::atomic<bool> open_{false};
    bool quitNoticed_ = false;
};

// Registers link's ShowText as the display of LinkSimConnect.
void RegisterSimConnectDisplay(TextDisplays& displays, SimConnectLink& link);
