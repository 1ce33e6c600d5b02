#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace lumeridan {

// What a test needs to know of a plain 44-byte-header WAV file, or nothing when its header does not
// describe the file it heads.
struct WavFacts {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;

    double Seconds() const {
        return static_cast<double>(dataBytes) / (sampleRate * channels * (bitsPerSample / 8));
    }
};

inline std::optional<WavFacts> ReadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const auto number = [&bytes](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0 ||
        number(4, 4) != bytes.size() - 8 || number(20, 2) != 1) {
        return std::nullopt;
    }
    WavFacts facts{number(24, 4), static_cast<std::uint16_t>(number(22, 2)),
                   static_cast<std::uint16_t>(number(34, 2)), number(40, 4)};
    if (facts.dataBytes != bytes.size() - 44 || facts.sampleRate == 0 || facts.channels == 0 ||
        facts.bitsPerSample == 0) {
        return std::nullopt;
    }
    return facts;
}

}  // namespace lumeridan
