#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumeridan {

// Where the loader's bytes come from, one block at a time: a data file in the program, bytes in
// memory in tests and fuzzing.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Up to capacity bytes of what follows, into buffer: how many were read, 0 at the end, or
    // nothing when reading failed.
    virtual std::optional<std::size_t> Read(char* buffer, std::size_t capacity) = 0;

    // How many bytes the whole source holds, when it knows; 0 otherwise. A hint for sizing only:
    // a file may change while it is read.
    virtual std::uint64_t SizeHint() const = 0;
};

// Bytes held by the caller, who keeps them alive while the source is read.
class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::string_view bytes) : rest_(bytes), size_(bytes.size()) {}

    std::optional<std::size_t> Read(char* buffer, std::size_t capacity) override;
    std::uint64_t SizeHint() const override { return size_; }

  private:
    std::string_view rest_;
    std::uint64_t size_;
};

}  // namespace lumeridan
