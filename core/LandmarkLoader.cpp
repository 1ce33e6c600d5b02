#include "LandmarkLoader.h"

#include <cmath>
#include <optional>
#include <string>

#include "LineReader.h"
#include "NumberConversion.h"
#include "StringTokenizer.h"

namespace {

constexpr double kWindowDegrees = 10.0;

bool IsSkipped(const char* line, std::size_t length) {
    return length == 0 || line[0] == '#';
}

// The window test, split in two so that a line outside the latitude band (most of them) costs
// no conversion of its longitude. Both comparisons are strict.
bool InLatitudeBand(double latitude, const FlightSample& sample) {
    return std::fabs(latitude - sample.latitude) < kWindowDegrees;
}

bool InLongitudeBand(double longitude, double cosLatitude, const FlightSample& sample) {
    return std::fabs((longitude - sample.longitude) * cosLatitude) < kWindowDegrees;
}

// Reads every line of reader into list. Only what the window test needs is converted for each
// line; the value and the texts only for the lines that are kept.
void ReadLandmarks(LineReader& reader, PoiList& list, double cosLatitude,
                   const FlightSample& sample) {
    // Aligned so that copying into it and searching it take the same path through the library
    // whatever the stack layout; unaligned, the cost a line varied by 2% between programs.
    alignas(64) LineReader::LineBuffer line;
    while (const std::optional<std::size_t> length = reader.NextLine(line)) {
        if (IsSkipped(line, *length)) {
            continue;
        }
        // A line holds at most 1023 characters, so its length always fits.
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

// A reload happens close to where the previous load was made, so it usually keeps about as many
// records: room for them up front spares the list its growing steps.
void ReserveForReload(PoiList& loaded, std::size_t previouslyKept) {
    loaded.reserve(previouslyKept);
}

// A reload that keeps far fewer records than the one before would otherwise hold the room
// reserved for them until the next reload; no more than growing would leave is kept.
void GiveBackSpareCapacity(PoiList& loaded) {
    if (loaded.capacity() / 2 > loaded.size()) {
        loaded.shrink_to_fit();
    }
}

}  // namespace

void LoadLandmarkFile(const char* fileName, PoiList& list, const AnnouncerSettings& settings,
                      const FlightSample& sample, DataFilePrompt& prompt) {
    std::string path = fileName;
    std::optional<LineReader> reader = LineReader::Open(path);
    while (!reader) {
        std::optional<std::string> chosen = prompt.AskForDataFile(path);
        if (!chosen) {
            return;
        }
        path = std::move(*chosen);
        reader = LineReader::Open(path);
    }
    // The new list is built aside and swapped in whole, so the list is always either the
    // previous load or this one, never a part of it.
    PoiList loaded;
    ReserveForReload(loaded, list.size());
    ReadLandmarks(*reader, loaded, settings.cosLatitude, sample);
    GiveBackSpareCapacity(loaded);
    list.swap(loaded);
}
