#include <windows.h>

#include <algorithm>

#include "DataFileSource.h"

namespace lumeridan {

namespace {

class Win32FileSource final : public ByteSource {
  public:
    Win32FileSource(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
    ~Win32FileSource() override { CloseHandle(file_); }
    Win32FileSource(const Win32FileSource&) = delete;
    Win32FileSource& operator=(const Win32FileSource&) = delete;

    std::optional<std::size_t> Read(char* buffer, std::size_t capacity) override {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(file_, buffer, wanted, &count, nullptr)) {
            return std::nullopt;
        }
        return count;
    }

    std::uint64_t SizeHint() const override { return size_; }

  private:
    HANDLE file_;
    std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenDataFile(const std::string& path) {
    // Narrow path in the ANSI code page, as the file-open dialog hands it over; every kind of
    // access stays open to other programs.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<Win32FileSource>(file, static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace lumeridan
