// Arbitrary bytes as a landmark data file, and as a line for the tokenizer on its own.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ByteSource.h"
#include "core/LandmarkLoader.h"
#include "core/Longitude.h"
#include "tests/reference/StringTokenizer.h"

using namespace lumeridan;

namespace {

// Each loaded record must lie in the window and hold texts no longer than a line.
void CheckLoaded(const PoiList& list, const FlightSample& sample, double cosLatitude) {
    for (const PoiRecord& record : list) {
        if (!(std::fabs(record.latitude - sample.latitude) < 10.0) ||
            !(std::fabs(LongitudeDifference(record.longitude, sample.longitude) * cosLatitude) <
              10.0) ||
            record.name.size() + record.region.size() > 1023) {
            std::abort();
        }
    }
}

void TokenizeWholeText(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    const std::string delimiters = text.substr(0, split);
    std::string line = text.c_str();  // the tokenizer works on NUL-terminated text
    CStringTokenizer tokenizer(line.data(), delimiters.c_str(), size % 2 == 0);
    for (std::size_t guard = 0; guard <= line.size() + 1; ++guard) {
        const char* token = tokenizer.NextToken(guard % 2 ? delimiters.c_str() : ",");
        if (*token == '\0' && tokenizer.position > tokenizer.length) {
            break;
        }
    }
    if (tokenizer.position > tokenizer.length + 1) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AnnouncerSettings settings;
    const FlightSample sample{0.0, 0.0, 20000.0, 0.0};
    settings.cosLatitude = 1.0;
    PoiList list;
    MemoryByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
    if (LoadLandmarks(source, list, settings, sample) != LoadOutcome::Loaded) {
        std::abort();
    }
    CheckLoaded(list, sample, settings.cosLatitude);
    TokenizeWholeText(data, size);
    return 0;
}
