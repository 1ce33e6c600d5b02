#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "DataFileSource.h"

namespace lumeridan {

namespace {

class PosixFileSource final : public ByteSource {
  public:
    PosixFileSource(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
    ~PosixFileSource() override { ::close(descriptor_); }
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

    std::optional<std::size_t> Read(char* buffer, std::size_t capacity) override {
        ssize_t count = 0;
        do {
            count = ::read(descriptor_, buffer, capacity);
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(count);
    }

    std::uint64_t SizeHint() const override { return size_; }

  private:
    int descriptor_;
    std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenDataFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. It changes nothing for the
    // reads of a regular file, the only kind read on.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::make_unique<PosixFileSource>(descriptor,
                                             static_cast<std::uint64_t>(status.st_size));
}

}  // namespace lumeridan
