#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// A mono 16-bit PCM WAV file written as samples arrive. The header's sizes are filled in when the
// file is closed, so a file cut short by a crash still plays up to its last complete header.
class WavFile {
  public:
    WavFile(const std::string& path, std::uint32_t sampleRate);
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    bool IsOpen() const { return file_.is_open() && file_.good(); }
    void Append(const std::int16_t* samples, std::size_t count);
    // So many samples of silence, between lines.
    void AppendSilence(std::size_t count);

  private:
    void WriteHeader();

    std::ofstream file_;
    std::uint32_t sampleRate_;
    std::uint32_t dataBytes_ = 0;
};
