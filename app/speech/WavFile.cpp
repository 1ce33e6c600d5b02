#include "app/speech/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace lumeridan {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kBytesPerSample = 2;

void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}

void PutText(std::vector<unsigned char>& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

}  // namespace

WavFile::WavFile(const std::string& path, std::uint32_t sampleRate)
    : path_(path), file_(std::fopen(path.c_str(), "wb")), sampleRate_(sampleRate) {
    if (file_ == nullptr) {
        Fail();
        return;
    }
    WriteHeader(0);
}

WavFile::~WavFile() {
    Close();
}

void WavFile::Fail() {
    if (!error_) {
        error_ = std::generic_category().message(errno);
    }
}

void WavFile::Write(const void* bytes, std::size_t size) {
    if (file_ == nullptr || error_) {
        return;
    }
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) {
        Fail();
    }
}

void WavFile::WriteHeader(std::uint32_t dataBytes) {
    std::vector<unsigned char> header;
    PutText(header, "RIFF");
    PutLittleEndian(header, kHeaderBytes - 8 + dataBytes, 4);
    PutText(header, "WAVEfmt ");
    PutLittleEndian(header, 16, 4);  // the size of this format chunk
    PutLittleEndian(header, 1, 2);   // PCM
    PutLittleEndian(header, 1, 2);   // mono
    PutLittleEndian(header, sampleRate_, 4);
    PutLittleEndian(header, sampleRate_ * kBytesPerSample, 4);
    PutLittleEndian(header, kBytesPerSample, 2);
    PutLittleEndian(header, 8 * kBytesPerSample, 2);
    PutText(header, "data");
    PutLittleEndian(header, dataBytes, 4);
    Write(header.data(), header.size());
}

void WavFile::Append(const std::int16_t* samples, std::size_t count) {
    std::vector<unsigned char> bytes;
    bytes.reserve(count * kBytesPerSample);
    for (std::size_t i = 0; i < count; ++i) {
        PutLittleEndian(bytes, static_cast<std::uint16_t>(samples[i]), kBytesPerSample);
    }
    Write(bytes.data(), bytes.size());
    dataBytes_ += static_cast<std::uint32_t>(bytes.size());
}

void WavFile::AppendSilence(std::size_t count) {
    const std::vector<std::int16_t> silence(count, 0);
    Append(silence.data(), silence.size());
}

void WavFile::Close() {
    if (file_ == nullptr) {
        return;
    }
    errno = 0;
    if (std::fclose(file_) != 0) {
        Fail();
    }
    file_ = nullptr;
    // After a failed write the file holds less than was given; the header tells what it holds,
    // in whole samples, so that a player reads every one of them and nothing more.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path_, sizeError);
    std::uint32_t held = dataBytes_;
    if (!sizeError && size >= kHeaderBytes) {
        held =
            static_cast<std::uint32_t>(std::min<std::uintmax_t>(dataBytes_, size - kHeaderBytes));
        held -= held % kBytesPerSample;
        if (size != kHeaderBytes + held) {
            std::filesystem::resize_file(path_, kHeaderBytes + held, sizeError);  // half a sample
        }
    }
    // Opened anew, as the stream may still hold what it could not write. Rewriting the header
    // takes no new space, so it succeeds on a disk that is full.
    const std::optional<std::string> earlier = error_;
    error_.reset();
    errno = 0;
    file_ = std::fopen(path_.c_str(), "r+b");
    if (file_ == nullptr) {
        Fail();
    } else {
        WriteHeader(held);
        errno = 0;
        if (std::fclose(file_) != 0) {
            Fail();
        }
        file_ = nullptr;
    }
    if (earlier) {
        error_ = earlier;
    }
}

}  // namespace lumeridan
