// Feeds arbitrary received records, of every length, to the SimConnect dispatch callback. The
// record is exactly as long as its size says, so the address sanitizer catches a read past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Sleeper.h"
#include "links/simconnect/ReplaySimConnect.h"
#include "links/simconnect/SimConnectLink.h"
#include "links/simconnect/SimConnectRecord.h"

namespace {

std::uint32_t ReadU32(const std::uint8_t* data, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Only a complete answer to the sample request may reach the core.
bool MayProcess(const std::uint8_t* data, std::size_t size) {
    return size >= SimConnectRecord::kSampleEnd &&
           ReadU32(data, SimConnectRecord::kKindOffset) == SimConnectRecord::kObjectData &&
           ReadU32(data, SimConnectRecord::kRequestIdOffset) == SAMPLE_REQUEST_ID;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LinkFlags flags;
    static StatusChannel status;
    static bool processed = false;
    static LinkEnvironment environment{flags, status, NoSleeper(),
                                       [](const FlightSample&) { processed = true; }};
    static ReplaySimConnect calls;  // never opened: the callback alone is under test
    static SimConnectLink link(environment, calls);

    processed = false;
    flags.stopRequested = false;
    SimConnectLink::OnSimConnectRecord(data, static_cast<std::uint32_t>(size), &link);
    if (processed != MayProcess(data, size)) {
        std::abort();
    }
    return 0;
}
