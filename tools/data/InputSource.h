#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ByteSource.h"

namespace lumeridan {

// An input file as its text: a gzip-compressed file (recognised by its first two bytes, not its
// name) is inflated as it is read, any other file is read as it is. Pilots keep some inputs
// compressed (the simulators' apt.dat.gz), and unpacking them first would cost a copy on disk.
class InputSource final : public ByteSource {
  public:
    // Opens path as OpenDataFile does; nullptr when it cannot be opened.
    static std::unique_ptr<InputSource> Open(const std::string& path);

    ~InputSource() override;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    std::optional<std::size_t> Read(char* buffer, std::size_t capacity) override;
    // The size of the text: for a compressed file the size its trailer states.
    std::uint64_t SizeHint() const override { return size_; }

    bool Compressed() const { return inflater_ != nullptr; }
    // Why a read failed, in words for the pilot; empty when the file could not be read at all.
    const std::string& Problem() const { return problem_; }

  private:
    struct Inflater;

    InputSource(std::unique_ptr<ByteSource> file, std::uint64_t size);
    std::optional<std::size_t> Inflate(char* buffer, std::size_t capacity);
    bool FillInput();

    std::unique_ptr<ByteSource> file_;
    std::unique_ptr<Inflater> inflater_;
    std::unique_ptr<char[]> input_;
    std::size_t inputBegin_ = 0;
    std::size_t inputEnd_ = 0;
    bool fileEnded_ = false;
    bool streamEnded_ = false;
    std::uint64_t size_;
    std::string problem_;
};

}  // namespace lumeridan
