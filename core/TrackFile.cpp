#include "TrackFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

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

std::optional<std::string> ParseField(std::string_view field, std::size_t index, double& value) {
    const std::string text(TrimBlanks(field));
    const std::string name = kFieldNames[index];
    if (!IsDecimalNumber(text)) {
        return name + " is not a decimal number: \"" + text + "\"";
    }
    value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) {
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

std::string_view NextLine(std::string_view& text) {
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

TrackParseResult Failure(std::size_t lineNumber, std::string reason) {
    return TrackParseResult{{}, TrackError{lineNumber, std::move(reason)}};
}

}  // namespace

TrackParseResult ParseTrack(std::string_view text) {
    TrackParseResult result;
    for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::string_view line = NextLine(text);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        FlightSample sample;
        if (auto reason = ParseSample(line, sample)) {
            return Failure(lineNumber, std::move(*reason));
        }
        result.samples.push_back(sample);
    }
    return result;
}

TrackParseResult ReadTrackFile(const std::string& path) {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Failure(0, "cannot open the track file");
    }
    std::string text;
    std::array<char, 1 << 16> block;
    std::size_t count;
    while ((count = std::fread(block.data(), 1, block.size(), file.get())) != 0) {
        text.append(block.data(), count);
    }
    if (std::ferror(file.get())) {
        return Failure(0, "cannot read the track file");
    }
    return ParseTrack(text);
}
