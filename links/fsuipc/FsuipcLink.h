#pragma once

#include <cstdint>
#include <functional>

#include "core/FlightSample.h"
#include "core/TextDisplays.h"
#include "links/common/LinkEnvironment.h"
#include "links/fsuipc/FsuipcClient.h"

// The FSUIPC link worker: waits for the module, then reads one sample per announcement tick and
// hands it to the core. Returns 0 when stopRequested ends it; the client is closed by then.
int RunFsuipcLink(LinkEnvironment& environment, CFSUIPC& client);
// Thread entry onto the process-wide environment and client; the parameter is ignored.
int RunFsuipcLink(void* parameter);

// Reads the position in one exchange and hands the sample on; does nothing once an exchange of
// this client has failed.
void FsuipcPollSample(CFSUIPC& client,
                      const std::function<void(const FlightSample&)>& processSample);
void FsuipcPollSample();

// Writes the text (with its terminating zero) and the seconds it stays on screen in one exchange.
bool FsuipcShowText(CFSUIPC& client, const char* text, std::uint16_t displaySec);
bool FsuipcShowText(const char* text, std::uint16_t displaySec);

// Makes LinkFsuipc lines appear through FsuipcShowText; only the low 16 bits of the display time
// reach the module.
void RegisterFsuipcDisplay(TextDisplays& displays, CFSUIPC& client);
void RegisterFsuipcDisplay(TextDisplays& displays);
