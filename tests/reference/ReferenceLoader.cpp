#include "ReferenceLoader.h"

#include <cmath>
#include <optional>

#include "LineReader.h"
#include "core/Longitude.h"
#include "core/loader/NumberConversion.h"
#include "tests/reference/StringTokenizer.h"

namespace lumeridan {

namespace {

constexpr double kWindowDegrees = 10.0;

bool IsSkipped(const char* line, std::size_t length) {
    return length == 0 || line[0] == '#';
}

bool InLatitudeBand(double latitude, const FlightSample& sample) {
    return std::fabs(latitude - sample.latitude) < kWindowDegrees;
}

bool InLongitudeBand(double longitude, double cosLatitude, const FlightSample& sample) {
    return std::fabs(LongitudeDifference(longitude, sample.longitude) * cosLatitude) <
           kWindowDegrees;
}

void ReadLandmarks(LineReader& reader, PoiList& list, double cosLatitude,
                   const FlightSample& sample) {
    alignas(64) LineReader::LineBuffer line;
    while (const std::optional<std::size_t> length = reader.NextLine(line)) {
        if (IsSkipped(line, *length)) {
            continue;
        }
        CStringTokenizer tokenizer(line, ",", true, static_cast<std::int32_t>(*length));
        const char* name = tokenizer.NextToken(",");
        const char* value = tokenizer.NextToken();
        const double latitude = ConvertDouble(tokenizer.NextToken());
        if (!InLatitudeBand(latitude, sample)) {
            continue;
        }
        const double longitude = ConvertDouble(tokenizer.NextToken());
        if (!InLongitudeBand(longitude, cosLatitude, sample)) {
            continue;
        }
        const char* region = tokenizer.NextToken("");
        list.push_back(PoiRecord{name, ConvertInteger(value), latitude, longitude, region});
    }
}

}  // namespace

bool ReferenceLoadLandmarks(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                            const FlightSample& sample) {
    std::optional<LineReader> reader = LineReader::Open(source);
    if (!reader) {
        return false;
    }
    PoiList loaded;
    loaded.reserve(list.size());
    ReadLandmarks(*reader, loaded, settings.cosLatitude, sample);
    if (loaded.capacity() / 2 > loaded.size()) {
        loaded.shrink_to_fit();
    }
    list.swap(loaded);
    return true;
}

}  // namespace lumeridan
