// Feeds arbitrary received records, of every length, to the SimConnect link as the answer to its
// sample request. The record is exactly as long as its size says, so the address sanitizer
// catches a read past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Sleeper.h"
#include "links/common/LinkEvents.h"
#include "links/simconnect/SimConnectLink.h"
#include "links/simconnect/SimConnectRecord.h"

using namespace lumeridan;

namespace {

std::uint32_t ReadU32(const std::uint8_t* data, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Only a complete answer to the sample request may become a sample.
bool MayProcess(const std::uint8_t* data, std::size_t size) {
    return size >= SimConnectRecord::kSampleEnd &&
           ReadU32(data, SimConnectRecord::kKindOffset) == SimConnectRecord::kObjectData &&
           ReadU32(data, SimConnectRecord::kRequestIdOffset) == SAMPLE_REQUEST_ID;
}

// Hands the fuzzer's bytes to the link as the one record a dispatch receives.
class OneRecord final : public SimConnectCalls {
  public:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool Open(const std::string&) override { return true; }
    bool RequestPosition() override { return true; }
    bool Dispatch(const SimConnectRecordHandler& handler) override {
        handler(data, static_cast<std::uint32_t>(size));
        return true;
    }
    bool ShowText(const std::string&, float) override { return true; }
    void Close() override {}
};

// A run nobody listens to.
class SilentEvents final : public LinkEvents {
  public:
    void StatusChanged(const LinkStatus&) override {}
    void Announced(const Announcement&, bool) override {}
    void Diagnostic(const std::string&) override {}
    void Notice(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LinkFlags flags;
    static SilentEvents events;
    static LinkEnvironment environment{
        {}, flags, NoSleeper(), events, [](const FlightSample&) -> std::optional<Announcement> {
            return std::nullopt;
        }};
    static OneRecord calls;
    static SimConnectLink link(calls, environment);
    static const bool opened = link.Open();

    calls.data = data;
    calls.size = size;
    const SampleRead read = link.ReadSample();
    const bool sampled = read.outcome == SampleRead::Outcome::Sample;
    if (!opened || sampled != MayProcess(data, size)) {
        std::abort();
    }
    return 0;
}
