#include "tools/data/InputSource.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "core/DataFileSource.h"

namespace lumeridan {

namespace {

// Large enough that zlib inflates long runs between two reads of the file.
constexpr std::size_t kInputBlock = std::size_t{1} << 17;

bool IsGzipStart(const char* bytes, std::size_t count) {
    return count >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// The text's size as a gzip file's trailer states it (modulo 4 GiB); 0 when it cannot be read.
std::uint64_t StatedSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char trailer[4] = {};
    if (!file.seekg(-4, std::ios::end) || !file.read(reinterpret_cast<char*>(trailer), 4)) {
        return 0;
    }
    return trailer[0] | (std::uint64_t{trailer[1]} << 8) | (std::uint64_t{trailer[2]} << 16) |
           (std::uint64_t{trailer[3]} << 24);
}

}  // namespace

struct InputSource::Inflater {
    z_stream stream{};
};

InputSource::InputSource(std::unique_ptr<ByteSource> file, std::uint64_t size)
    : file_(std::move(file)), input_(new char[kInputBlock]), size_(size) {}

InputSource::~InputSource() {
    if (inflater_) {
        inflateEnd(&inflater_->stream);
    }
}

std::unique_ptr<InputSource> InputSource::Open(const std::string& path) {
    std::unique_ptr<ByteSource> file = OpenDataFile(path);
    if (!file) {
        return nullptr;
    }
    const std::uint64_t fileSize = file->SizeHint();
    std::unique_ptr<InputSource> source(new InputSource(std::move(file), fileSize));
    if (!source->FillInput() || !IsGzipStart(source->input_.get(), source->inputEnd_)) {
        return source;  // a failed read shows at the first Read
    }
    auto inflater = std::make_unique<Inflater>();
    // 16 + MAX_WBITS: a gzip header and trailer around the deflated data.
    if (inflateInit2(&inflater->stream, 16 + MAX_WBITS) != Z_OK) {
        return nullptr;
    }
    source->inflater_ = std::move(inflater);
    // A stated size smaller than the file is one past 4 GiB or one of several members: a guess
    // at the usual ratio is a better hint.
    const std::uint64_t stated = StatedSize(path);
    source->size_ = stated >= fileSize ? stated : 4 * fileSize;
    return source;
}

// Reads the next block of the file into the empty input buffer; false when nothing came.
bool InputSource::FillInput() {
    inputBegin_ = 0;
    inputEnd_ = 0;
    const std::optional<std::size_t> count = file_->Read(input_.get(), kInputBlock);
    if (!count) {
        return false;
    }
    fileEnded_ = *count == 0;
    inputEnd_ = *count;
    return *count != 0;
}

std::optional<std::size_t> InputSource::Read(char* buffer, std::size_t capacity) {
    if (inflater_) {
        return Inflate(buffer, capacity);
    }
    if (inputBegin_ < inputEnd_) {
        const std::size_t count = std::min(capacity, inputEnd_ - inputBegin_);
        std::memcpy(buffer, input_.get() + inputBegin_, count);
        inputBegin_ += count;
        return count;
    }
    return file_->Read(buffer, capacity);
}

std::optional<std::size_t> InputSource::Inflate(char* buffer, std::size_t capacity) {
    z_stream& stream = inflater_->stream;
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity, UINT_MAX));
    const uInt wanted = stream.avail_out;
    while (stream.avail_out == wanted && !streamEnded_) {
        if (inputBegin_ == inputEnd_ && !fileEnded_ && !FillInput() && !fileEnded_) {
            problem_ = "the file could not be read";
            return std::nullopt;
        }
        stream.next_in = reinterpret_cast<Bytef*>(input_.get() + inputBegin_);
        stream.avail_in = static_cast<uInt>(inputEnd_ - inputBegin_);
        const int result = inflate(&stream, Z_NO_FLUSH);
        inputBegin_ = inputEnd_ - stream.avail_in;
        if (result == Z_STREAM_END) {
            // gzip allows several members one after the other (files joined with cat).
            if (inputBegin_ == inputEnd_ && !fileEnded_) {
                FillInput();
            }
            if (IsGzipStart(input_.get() + inputBegin_, inputEnd_ - inputBegin_)) {
                inflateReset(&stream);
            } else {
                streamEnded_ = true;
            }
        } else if (result == Z_BUF_ERROR && fileEnded_ && inputBegin_ == inputEnd_) {
            if (stream.avail_out != wanted) {
                break;  // what came before the cut first; the problem at the next read
            }
            problem_ = "the compressed data ends early (a truncated download?)";
            return std::nullopt;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            problem_ = std::string("the compressed data is damaged (") +
                       (stream.msg != nullptr ? stream.msg : "zlib error") + ")";
            return std::nullopt;
        }
    }
    return wanted - stream.avail_out;
}

}  // namespace lumeridan
