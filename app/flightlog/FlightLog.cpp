#include "app/flightlog/FlightLog.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "app/install/DataSearch.h"

namespace lumeridan {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Fixed decimals with a point whatever the locale: a toolkit may have switched the C locale to
// the pilot's, whose decimal comma would break the columns.
std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(text.data(), result.ptr);
}

std::string TwoDigits(unsigned value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

std::string FileStamp(std::chrono::system_clock::time_point start) {
    std::string stamp = IsoUtc(start);  // 2026-12-17T14:03:05Z
    std::string name;
    for (char c : stamp) {
        if (c != '-' && c != ':') {
            name += c;
        }
    }
    return name;  // 20261217T140305Z
}

std::filesystem::path FreeName(const std::filesystem::path& directory,
                               std::chrono::system_clock::time_point start) {
    const std::string stem = "flight-" + FileStamp(start);
    std::filesystem::path path = directory / (stem + ".csv");
    std::error_code error;
    for (int copy = 2; std::filesystem::exists(path, error); ++copy) {
        path = directory / (stem + "-" + std::to_string(copy) + ".csv");
    }
    return path;
}

}  // namespace

std::string IsoUtc(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(utc);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss time(seconds - day);
    return std::to_string(static_cast<int>(date.year())) + "-" +
           TwoDigits(static_cast<unsigned>(date.month())) + "-" +
           TwoDigits(static_cast<unsigned>(date.day())) + "T" +
           TwoDigits(static_cast<unsigned>(time.hours().count())) + ":" +
           TwoDigits(static_cast<unsigned>(time.minutes().count())) + ":" +
           TwoDigits(static_cast<unsigned>(time.seconds().count())) + "Z";
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string FlightLogHeader() {
    return "utc,latitude,longitude,altitude_ft,heading,kind,name,region,value,landmark_latitude,"
           "landmark_longitude,line";
}

std::string FlightLogRow(std::chrono::system_clock::time_point utc, const Announcement& line) {
    const FlightSample& at = line.sample;
    const PoiRecord& landmark = line.landmark;
    return IsoUtc(utc) + "," + Fixed(at.latitude, 6) + "," + Fixed(at.longitude, 6) + "," +
           Fixed(at.altitudeFt, 0) + "," + Fixed(at.trueHeading, 1) + "," + PoiKindName(line.kind) +
           "," + CsvField(landmark.name.view()) + "," + CsvField(landmark.region.view()) + "," +
           std::to_string(landmark.value) + "," + Fixed(landmark.latitude, 6) + "," +
           Fixed(landmark.longitude, 6) + "," + CsvField(line.text);
}

std::filesystem::path DefaultFlightDirectory() {
    const std::string user = UserDataDirectory();
    if (user.empty()) {
        return {};
    }
    return std::filesystem::path(user) / "flights";
}

FlightLog::FlightLog(const std::filesystem::path& directory, Tell tellPilot, UtcClock clock)
    : FlightLog(
          [directory](std::chrono::system_clock::time_point start) {
              return directory.empty() ? std::filesystem::path() : FreeName(directory, start);
          },
          std::move(tellPilot), std::move(clock)) {}

FlightLog::FlightLog(FileNamer namer, Tell tellPilot, UtcClock clock)
    : namer_(std::move(namer)), tellPilot_(std::move(tellPilot)), clock_(std::move(clock)) {}

FlightLog::~FlightLog() {
    EndFlight();
}

void FlightLog::OnLinkState(LinkState state) {
    std::lock_guard lock(mutex_);
    if (state == LinkState::Connected && !inFlight_) {
        StartFlightLocked();
    } else if (state == LinkState::Lost) {
        EndFlightLocked();
    }
}

void FlightLog::EndFlight() {
    std::lock_guard lock(mutex_);
    EndFlightLocked();
}

std::filesystem::path FlightLog::CurrentFile() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr ? path_ : std::filesystem::path();
}

void FlightLog::StartFlightLocked() {
    EndFlightLocked();
    inFlight_ = true;
    broken_ = false;
    flightStart_ = clock_();
}

void FlightLog::EndFlightLocked() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    inFlight_ = false;
    path_.clear();
}

void FlightLog::FailLocked(const std::string& what, int error) {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (broken_) {
        return;
    }
    broken_ = true;
    std::string note = "Flight log unavailable: " + what;
    if (error != 0) {
        note += ": " + std::generic_category().message(error);
    }
    if (tellPilot_) {
        tellPilot_(note);
    }
}

// The file is made with the flight's first row, so that a connection without a line leaves no
// empty flight behind.
bool FlightLog::OpenLocked() {
    if (file_ != nullptr) {
        return true;
    }
    path_ = namer_(flightStart_);
    if (path_.empty()) {
        FailLocked("no data directory for it", 0);
        return false;
    }
    std::error_code error;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), error);
        if (error) {
            FailLocked(path_.parent_path().string(), error.value());
            return false;
        }
    }
    errno = 0;
    file_ = std::fopen(path_.string().c_str(), "ab");
    if (file_ == nullptr) {
        FailLocked(path_.string(), errno);
        return false;
    }
    const std::string header = FlightLogHeader() + kLineEnd;
    if (std::ftell(file_) == 0 &&
        (std::fputs(header.c_str(), file_) < 0 || std::fflush(file_) != 0)) {
        FailLocked(path_.string(), errno);
        return false;
    }
    return true;
}

void FlightLog::Announce(const Announcement& announcement) {
    std::lock_guard lock(mutex_);
    if (!inFlight_) {
        StartFlightLocked();
    }
    if (broken_ || !OpenLocked()) {
        return;
    }
    const std::string row = FlightLogRow(clock_(), announcement) + kLineEnd;
    errno = 0;
    if (std::fwrite(row.data(), 1, row.size(), file_) != row.size() || std::fflush(file_) != 0) {
        FailLocked(path_.string(), errno);
    }
}

}  // namespace lumeridan
