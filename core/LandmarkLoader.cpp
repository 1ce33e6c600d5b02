#include "LandmarkLoader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "DataFileSource.h"
#include "Longitude.h"
#include "NumberConversion.h"

namespace {

constexpr double kWindowDegrees = 10.0;
// What the line buffer of 1024 bytes holds: a longer line keeps its first 1023 characters.
constexpr std::size_t kLongestLine = 1023;
// Small enough to stay in the processor's cache between the read and the parsing.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// ---- The commas of a line, a word of eight bytes at a time

using Word = std::uint64_t;
constexpr std::size_t kWordSize = sizeof(Word);
constexpr Word kEveryByte = ~Word{0} / 0xFF;

constexpr Word ReverseBytes(Word word) {
    Word reversed = 0;
    for (std::size_t byte = 0; byte < kWordSize; ++byte) {
        reversed = (reversed << 8) | (word & 0xFF);
        word >>= 8;
    }
    return reversed;
}

// The eight bytes at text, text[0] in the lowest byte whatever the machine's byte order.
Word LoadWord(const char* text) {
    Word word;
    std::memcpy(&word, text, kWordSize);
    return std::endian::native == std::endian::little ? word : ReverseBytes(word);
}

// The high bit of each zero byte of word and no other bit. The shorter (word - 0x01..) form can
// also mark the byte above a zero one, which would turn a "-" after a comma into a comma.
Word ZeroBytes(Word word) {
    constexpr Word kLowSeven = kEveryByte * 0x7F;
    return ~(((word & kLowSeven) + kLowSeven) | word | kLowSeven);
}

// The first three commas of [begin, end), in one pass; end stands for each one missing. Reads
// up to a word beyond end, which the block buffer leaves room for.
void FindFirstCommas(const char* begin, const char* end, const char* (&commas)[3]) {
    std::size_t found = 0;
    for (const char* word = begin; word < end; word += kWordSize) {
        Word marks = ZeroBytes(LoadWord(word) ^ (kEveryByte * ','));
        const auto left = static_cast<std::size_t>(end - word);
        if (left < kWordSize) {
            marks &= (Word{1} << (8 * left)) - 1;
        }
        for (; marks != 0; marks &= marks - 1) {
            commas[found++] = word + std::countr_zero(marks) / 8;
            if (found == 3) {
                return;
            }
        }
    }
    std::fill(commas + found, commas + 3, end);
}

const char* FindComma(const char* begin, const char* end) {
    const void* comma = std::memchr(begin, ',', static_cast<std::size_t>(end - begin));
    return comma != nullptr ? static_cast<const char*>(comma) : end;
}

// ---- Fields

// Where the field after the one ending at fieldEnd starts: past its comma, or at the end of the
// line when it had none, so that every later field is empty.
const char* NextField(const char* fieldEnd, const char* lineEnd) {
    return fieldEnd == lineEnd ? lineEnd : fieldEnd + 1;
}

// A field without its trailing blanks and tabs; leading ones stay.
std::string_view Trimmed(const char* begin, const char* end) {
    while (end != begin && (end[-1] == ' ' || end[-1] == '\t')) {
        --end;
    }
    return {begin, static_cast<std::size_t>(end - begin)};
}

// The window test, split in two so that a line outside the latitude band (most of them) costs
// no conversion of its longitude. Both comparisons are strict.
struct Window {
    double latitude;
    double longitude;
    double cosLatitude;

    bool HoldsLatitude(double other) const { return std::fabs(other - latitude) < kWindowDegrees; }
    bool HoldsLongitude(double other) const {
        return std::fabs(LongitudeDifference(other, longitude) * cosLatitude) < kWindowDegrees;
    }
};

// Appends the landmark of one line to kept when it lies in the window. Most lines end at the
// latitude; the value and the texts are converted and copied only for the lines kept.
void ReadLine(const char* begin, const char* end, const Window& window, PoiList& kept) {
    if (begin == end || *begin == '#') {
        return;
    }
    const char* commas[3];
    FindFirstCommas(begin, end, commas);
    const double latitude = ConvertDouble(Trimmed(NextField(commas[1], end), commas[2]));
    if (!window.HoldsLatitude(latitude)) {
        return;
    }
    const char* longitudeStart = NextField(commas[2], end);
    const char* longitudeEnd = FindComma(longitudeStart, end);
    const double longitude = ConvertDouble(Trimmed(longitudeStart, longitudeEnd));
    if (!window.HoldsLongitude(longitude)) {
        return;
    }
    PoiRecord& record = kept.emplace_back();
    record.name = Trimmed(begin, commas[0]);
    record.value = ConvertInteger(Trimmed(NextField(commas[0], end), commas[1]));
    record.latitude = latitude;
    record.longitude = longitude;
    record.region = Trimmed(NextField(longitudeEnd, end), end);
}

// ---- Lines where they lie in the read block

// Splits the bytes of a source into lines inside one buffer: each block is read in after the
// unfinished line the previous block ended with, so no line is copied except that one.
class LineSplitter {
  public:
    enum class Fill { Data, End, Failed };

    explicit LineSplitter(ByteSource& source)
        : source_(source),
          blockSize_(BlockSizeFor(source.SizeHint())),
          buffer_(new char[kLongestLine + 1 + blockSize_ + kWordSize]),
          begin_(buffer_.get()),
          end_(begin_) {}

    // Moves the unfinished line to the front and reads the next block after it. Of a line
    // longer than the buffer line only its first 1024 bytes are kept: enough to tell its first
    // 1023 characters and whether a CR ends it.
    Fill Refill() {
        const std::size_t unfinished =
            std::min(static_cast<std::size_t>(end_ - begin_), kLongestLine + 1);
        std::memmove(buffer_.get(), begin_, unfinished);
        begin_ = buffer_.get();
        end_ = begin_ + unfinished;
        const std::optional<std::size_t> count = source_.Read(end_, blockSize_);
        const std::size_t added = count.value_or(0);
        end_ += added;
        bytesRead_ += added;
        // The comma search reads whole words and may look up to a word past the last line.
        std::memset(end_, 0, kWordSize);
        if (!count) {
            return Fill::Failed;
        }
        if (added == 0) {
            return Fill::End;
        }
        // Text files hold no NUL byte as a rule: one look over the whole buffer spares each line
        // of it a look of its own.
        holdsNul_ = std::memchr(begin_, '\0', static_cast<std::size_t>(end_ - begin_)) != nullptr;
        return Fill::Data;
    }

    // Hands each line of the buffer that ends with a line feed to take(begin, end).
    template <typename Take>
    void TakeCompleteLines(Take&& take) {
        while (begin_ != end_) {
            auto* lineFeed = static_cast<char*>(
                std::memchr(begin_, '\n', static_cast<std::size_t>(end_ - begin_)));
            if (lineFeed == nullptr) {
                return;
            }
            Hand(begin_, lineFeed, true, take);
            begin_ = lineFeed + 1;
        }
    }

    // At the end of the source: the last line, which had no line feed.
    template <typename Take>
    void TakeLastLine(Take&& take) {
        if (begin_ != end_) {
            Hand(begin_, end_, false, take);
            begin_ = end_;
        }
    }

    std::uint64_t BytesRead() const { return bytesRead_; }

  private:
    // A small source is read in one block no larger than itself; a size that turns out wrong
    // only changes how many blocks are read.
    static std::size_t BlockSizeFor(std::uint64_t sizeHint) {
        return sizeHint != 0 && sizeHint < kBlockSize ? static_cast<std::size_t>(sizeHint)
                                                      : kBlockSize;
    }

    // The line as the 1024-byte line buffer would hold it: without the CR of a CR LF end, at
    // most 1023 characters, and ended by its first NUL byte.
    template <typename Take>
    void Hand(const char* begin, const char* rawEnd, bool endsWithLineFeed, Take& take) const {
        auto length = static_cast<std::size_t>(rawEnd - begin);
        if (endsWithLineFeed && length != 0 && begin[length - 1] == '\r') {
            --length;
        }
        length = std::min(length, kLongestLine);
        if (holdsNul_) {
            if (const void* nul = std::memchr(begin, '\0', length)) {
                length = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
            }
        }
        take(begin, begin + length);
    }

    ByteSource& source_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> buffer_;
    char* begin_;
    char* end_;
    std::uint64_t bytesRead_ = 0;
    bool holdsNul_ = false;
};

// ---- Sizing the list

// When the list is nearly full: room for as many records as the whole source will keep if the
// rest is like what has been read, and an eighth more, so that a first load does not grow the
// list step by step. The estimate improves with each block read.
void ReserveAhead(PoiList& loaded, std::uint64_t bytesRead, std::uint64_t sourceSize) {
    if (loaded.size() < loaded.capacity() - loaded.capacity() / 8 || bytesRead == 0 ||
        sourceSize <= bytesRead) {
        return;
    }
    const double keptPerByte = static_cast<double>(loaded.size()) / static_cast<double>(bytesRead);
    const auto expected =
        static_cast<std::size_t>(keptPerByte * static_cast<double>(sourceSize) * 1.125);
    if (expected > loaded.capacity()) {
        loaded.reserve(expected);
    }
}

// A load that keeps far fewer records than it made room for would otherwise hold that room until
// the next reload; no more than growing would leave is kept.
void GiveBackSpareCapacity(PoiList& loaded) {
    if (loaded.capacity() / 2 > loaded.size()) {
        loaded.shrink_to_fit();
    }
}

}  // namespace

LoadOutcome LoadLandmarks(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                          const FlightSample& sample, const StopCheck& stop) {
    LineSplitter lines(source);
    LineSplitter::Fill fill = lines.Refill();
    if (fill == LineSplitter::Fill::Failed) {
        return LoadOutcome::Unreadable;
    }
    const Window window{sample.latitude, sample.longitude, settings.cosLatitude};
    // The new list is built aside and swapped in whole, so the list is always either the
    // previous load or this one, never a part of it. A reload near the previous load point
    // usually keeps about as many records as that load did.
    PoiList loaded;
    loaded.reserve(list.size());
    const auto read = [&](const char* begin, const char* end) {
        ReadLine(begin, end, window, loaded);
    };
    while (fill == LineSplitter::Fill::Data) {
        lines.TakeCompleteLines(read);
        ReserveAhead(loaded, lines.BytesRead(), source.SizeHint());
        if (stop.StopRequested()) {
            return LoadOutcome::Stopped;
        }
        fill = lines.Refill();
    }
    lines.TakeLastLine(read);
    GiveBackSpareCapacity(loaded);
    list.swap(loaded);
    return LoadOutcome::Loaded;
}

LoadOutcome LoadLandmarkFile(const char* fileName, PoiList& list, const AnnouncerSettings& settings,
                             const FlightSample& sample, DataFilePrompt& prompt,
                             const StopCheck& stop) {
    std::string path = fileName;
    while (true) {
        if (const std::unique_ptr<ByteSource> source = OpenDataFile(path)) {
            const LoadOutcome outcome = LoadLandmarks(*source, list, settings, sample, stop);
            if (outcome != LoadOutcome::Unreadable) {
                return outcome;
            }
        }
        std::optional<std::string> chosen = prompt.AskForDataFile(path);
        if (!chosen) {
            return LoadOutcome::Cancelled;
        }
        path = std::move(*chosen);
    }
}
