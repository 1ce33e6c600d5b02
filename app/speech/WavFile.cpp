#include "app/speech/WavFile.h"

#include <vector>

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kBytesPerSample = 2;

void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

WavFile::WavFile(const std::string& path, std::uint32_t sampleRate)
    : file_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
    WriteHeader();
}

WavFile::~WavFile() {
    if (file_.is_open()) {
        file_.seekp(0);
        WriteHeader();
    }
}

void WavFile::WriteHeader() {
    file_.write("RIFF", 4);
    PutLittleEndian(file_, kHeaderBytes - 8 + dataBytes_, 4);
    file_.write("WAVEfmt ", 8);
    PutLittleEndian(file_, 16, 4);  // the size of this format chunk
    PutLittleEndian(file_, 1, 2);   // PCM
    PutLittleEndian(file_, 1, 2);   // mono
    PutLittleEndian(file_, sampleRate_, 4);
    PutLittleEndian(file_, sampleRate_ * kBytesPerSample, 4);
    PutLittleEndian(file_, kBytesPerSample, 2);
    PutLittleEndian(file_, 8 * kBytesPerSample, 2);
    file_.write("data", 4);
    PutLittleEndian(file_, dataBytes_, 4);
}

void WavFile::Append(const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PutLittleEndian(file_, static_cast<std::uint16_t>(samples[i]), kBytesPerSample);
    }
    dataBytes_ += static_cast<std::uint32_t>(count * kBytesPerSample);
}

void WavFile::AppendSilence(std::size_t count) {
    const std::vector<std::int16_t> silence(count, 0);
    Append(silence.data(), silence.size());
}
