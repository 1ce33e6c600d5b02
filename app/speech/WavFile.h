#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace lumeridan {

// A mono 16-bit PCM WAV file written as samples arrive. The header's sizes are filled in when the
// file is closed, from what the file really holds: a file cut short by a full disk still plays up
// to its last whole sample.
class WavFile {
  public:
    WavFile(const std::string& path, std::uint32_t sampleRate);
    // Closes, see Close.
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    bool IsOpen() const { return file_ != nullptr && !error_; }
    void Append(const std::int16_t* samples, std::size_t count);
    // So many samples of silence, between lines.
    void AppendSilence(std::size_t count);
    // Writes the header's sizes and closes the file.
    void Close();
    // The system's words for the first write that failed (the file keeps what came before).
    const std::optional<std::string>& Error() const { return error_; }

  private:
    void Write(const void* bytes, std::size_t size);
    void WriteHeader(std::uint32_t dataBytes);
    void Fail();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint32_t sampleRate_;
    std::uint32_t dataBytes_ = 0;
    std::optional<std::string> error_;
};

}  // namespace lumeridan
