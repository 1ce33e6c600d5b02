#include "TrackFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lumeridan {

namespace {

constexpr std::size_t kFieldCount = 4;
constexpr std::array<const char*, kFieldCount> kFieldNames = {"latitude", "longitude", "altitudeFt",
                                                              "trueHeading"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// Plain decimal notation only: sign, digits with an optional point, an optional exponent. The
// C library would also take "nan", "inf" and hexadecimal, which a recorded flight never holds.
bool IsDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integerEnd = SkipDigits(text, at);
    std::size_t end = integerEnd;
    bool hasDigits = integerEnd > at;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits) {
        return false;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        end = SkipDigits(text, exponent);
        if (end == exponent) {
            return false;
        }
    }
    return end == text.size();
}

// The largest magnitude each field may take; only the position has a bound of its own.
constexpr std::array<double, kFieldCount> kFieldLimits = {90.0, 180.0, HUGE_VAL, HUGE_VAL};

std::optional<std::string> ParseField(std::string_view field, std::size_t index, double& value) {
    const std::string text(TrimBlanks(field));
    const std::string name = kFieldNames[index];
    if (!IsDecimalNumber(text)) {
        return name + " is not a decimal number: \"" + text + "\"";
    }
    value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > kFieldLimits[index]) {
        return name + " is out of range: \"" + text + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> ParseSample(std::string_view line, FlightSample& sample) {
    const std::size_t fieldCount =
        1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
    if (fieldCount != kFieldCount) {
        return "expected 4 comma-separated fields, found " + std::to_string(fieldCount);
    }
    const std::array<double*, kFieldCount> targets = {&sample.latitude, &sample.longitude,
                                                      &sample.altitudeFt, &sample.trueHeading};
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const std::size_t comma = line.find(',');
        if (auto reason = ParseField(line.substr(0, comma), index, *targets[index])) {
            return reason;
        }
        line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
    }
    return std::nullopt;
}

void DropCarriageReturn(std::string_view& line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
}

std::string_view NextLine(std::string_view& text) {
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
    DropCarriageReturn(line);
    return line;
}

TrackParseResult Failure(std::size_t lineNumber, std::string reason) {
    return TrackParseResult{{}, TrackError{lineNumber, std::move(reason)}};
}

// Adds the sample of one line to result, or records why the line is refused; true when the
// track may go on.
bool TakeLine(std::string_view line, std::size_t lineNumber, TrackParseResult& result) {
    if (line.empty() || line.front() == '#') {
        return true;
    }
    FlightSample sample;
    if (auto reason = ParseSample(line, sample)) {
        result = Failure(lineNumber, std::move(*reason));
        return false;
    }
    result.samples.push_back(sample);
    return true;
}

// Only a regular file has an end: a device or a pipe could feed lines for ever, or block. A path
// that cannot be looked at is left to the open, which tells the same.
bool IsEndlessOrBlocking(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

std::string DescribeTrackError(const std::string& path, const TrackError& error) {
    std::string text = path;
    if (error.lineNumber != 0) {
        text += ':' + std::to_string(error.lineNumber);
    }
    return text + ": " + error.reason;
}

TrackParseResult ParseTrack(std::string_view text) {
    TrackParseResult result;
    for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        if (!TakeLine(NextLine(text), lineNumber, result)) {
            break;
        }
    }
    return result;
}

TrackParseResult ReadTrackFile(const std::string& path) {
    if (IsEndlessOrBlocking(path)) {
        return Failure(0, "cannot open the track file: not a regular file");
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        return Failure(0, error == 0 ? std::string("cannot open the track file")
                                     : "cannot open the track file: " +
                                           std::generic_category().message(error));
    }
    // Room for the longest line and a carriage return; a line that fills it and goes on is
    // refused without reading the rest of it.
    std::array<char, kLongestTrackLine + 2> buffer;
    TrackParseResult result;
    for (std::size_t lineNumber = 1;; ++lineNumber) {
        file.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto extracted = static_cast<std::size_t>(file.gcount());
        if (file.bad()) {
            return Failure(lineNumber, "cannot read the track file");
        }
        if (file.fail() && extracted == 0) {
            return result;
        }
        // A line feed counts in gcount; the last line of a file may have none.
        std::string_view line(buffer.data(), file.eof() ? extracted : extracted - 1);
        DropCarriageReturn(line);
        if (file.fail() || line.size() > kLongestTrackLine) {
            return Failure(lineNumber,
                           "line longer than " + std::to_string(kLongestTrackLine) + " characters");
        }
        if (!TakeLine(line, lineNumber, result)) {
            return result;
        }
    }
}

}  // namespace lumeridan
