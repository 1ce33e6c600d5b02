#include "LandmarkLoader.h"

#include <chrono>
#include <cmath>
#include <filesystem>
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

// What changes when another program writes to a file: its size and its time of last writing.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type writeTime;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (!error) {
        stamp.writeTime = std::filesystem::last_write_time(path, error);
    }
    return error ? std::nullopt : std::optional<FileStamp>(stamp);
}

// A file that another program rewrites while it is read would give a list holding parts of
// both versions. A read counts only when the file's stamp is the same after it as before it, and
// the file was last written well before the read began: file times move in coarse ticks, so a
// write in the same tick as the read's start would not change the stamp. Otherwise the file is
// read again; one that keeps changing leaves the list as it was, for the next reload to take.
constexpr int kReadAttempts = 3;
constexpr std::chrono::milliseconds kSettledAfter{50};

bool Settled(const std::optional<FileStamp>& stamp) {
    return !stamp ||
           std::filesystem::file_time_type::clock::now() - stamp->writeTime > kSettledAfter;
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
    for (int attempt = 0; attempt < kReadAttempts && reader; ++attempt) {
        const std::optional<FileStamp> before = StampOf(path);
        PoiList loaded;
        ReserveForReload(loaded, list.size());
        ReadLandmarks(*reader, loaded, settings.cosLatitude, sample);
        if (Settled(before) && StampOf(path) == before) {
            GiveBackSpareCapacity(loaded);
            list.swap(loaded);
            return;
        }
        reader = LineReader::Open(path);
    }
}
