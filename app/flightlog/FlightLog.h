#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "app/outputs/AnnouncementOutput.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// The flight log: every line announced, with where the aircraft was and what the landmark is,
// one CSV file per flight. A flight begins when the link connects (or with its first line, when
// the connection was not seen) and ends when the link is lost or the log goes away. Each row is
// handed to the system as soon as it is written, so a crash or a killed program keeps every row
// so far. A log that cannot be written is told once to the pilot per flight, and the flight goes
// on without it.
class FlightLog final : public AnnouncementOutput {
  public:
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;
    using Tell = std::function<void(const std::string& note)>;
    // The file a flight that started at start is written to.
    using FileNamer = std::function<std::filesystem::path(std::chrono::system_clock::time_point)>;

    // Flights go to directory, created when the first of them is, as flight-<start, UTC>.csv.
    FlightLog(
        const std::filesystem::path& directory, Tell tellPilot,
        UtcClock clock = [] { return std::chrono::system_clock::now(); });
    FlightLog(
        FileNamer namer, Tell tellPilot,
        UtcClock clock = [] { return std::chrono::system_clock::now(); });
    ~FlightLog() override;
    FlightLog(const FlightLog&) = delete;
    FlightLog& operator=(const FlightLog&) = delete;

    // Any thread.
    void Announce(const Announcement& announcement) override;
    // Any thread: a connection starts a flight, a loss ends it; other states change nothing.
    void OnLinkState(LinkState state);
    void EndFlight();

    // The file of the flight under way, empty before its first row.
    std::filesystem::path CurrentFile() const;

  private:
    void StartFlightLocked();
    void EndFlightLocked();
    bool OpenLocked();
    void FailLocked(const std::string& what, int error);

    FileNamer namer_;
    Tell tellPilot_;
    UtcClock clock_;
    mutable std::mutex mutex_;
    bool inFlight_ = false;
    bool broken_ = false;  // this flight's log has failed and was told about
    std::chrono::system_clock::time_point flightStart_{};
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

// The header row and the columns of one row, as the flight log writes them (without CRLF).
std::string FlightLogHeader();
std::string FlightLogRow(std::chrono::system_clock::time_point utc, const Announcement& line);
// "2026-12-17T14:03:05Z".
std::string IsoUtc(std::chrono::system_clock::time_point utc);
// A CSV field as RFC 4180 wants it: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);
// Where flights go when nothing else is said: flights/ in the user's data directory; empty when
// the platform gives no such directory.
std::filesystem::path DefaultFlightDirectory();

}  // namespace lumeridan
