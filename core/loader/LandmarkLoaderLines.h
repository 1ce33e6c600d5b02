#pragma once

// The loader's reading of lines, once for each way of marking bytes (core/loader/scan/*Marks.h):
// each way is instantiated where its instruction set is switched on for the whole reading loop, so
// that the marking is inlined into it (see core/loader/scan/LineScan_x86.cpp).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/DataFileSource.h"
#include "core/LandmarkLoader.h"
#include "core/Longitude.h"
#include "core/loader/NumberConversion.h"
#include "core/loader/Words.h"
#include "core/loader/scan/MarkTypes.h"

namespace lumeridan {

namespace landmark_lines {

constexpr double kWindowDegrees = 10.0;
// What the line buffer of 1024 bytes holds: a longer line keeps its first 1023 characters.
constexpr std::size_t kLongestLine = 1023;
// Small enough to stay in the processor's cache between the read and the parsing.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// ---- The line feed and the first commas of a line, in one pass

inline const char* FindComma(const char* begin, const char* end) {
    const void* comma = std::memchr(begin, ',', static_cast<std::size_t>(end - begin));
    return comma != nullptr ? static_cast<const char*>(comma) : end;
}

// Where a line's first three commas lie; the line's end stands for each one missing.
struct CommaList {
    static constexpr bool kLineHasThree = false;
    const char* at[3];

    const char* operator[](int which) const { return at[which]; }
    // Where the field after comma which starts: the line's end when the comma is missing, so
    // that every later field is empty.
    const char* FieldAfter(int which, const char* lineEnd) const {
        return at[which] == lineEnd ? lineEnd : at[which] + 1;
    }
    // The comma that ends the fourth field, searched for.
    const char* Fourth(const char* lineEnd) const {
        return FindComma(FieldAfter(2, lineEnd), lineEnd);
    }
};

inline void FillMissingCommas(CommaList& commas, int found, const char* lineEnd) {
    std::fill(commas.at + found, commas.at + 3, lineEnd);
}

// The same, read from the scan's marks of a line that has three commas in its first 64 bytes,
// each as it is asked for: most lines are ruled out once the second is known.
struct CommaBits {
    static constexpr bool kLineHasThree = true;
    const char* begin;
    std::uint64_t bits;

    const char* operator[](int which) const {
        std::uint64_t rest = bits;
        for (int passed = 0; passed < which; ++passed) {
            rest &= rest - 1;
        }
        return begin + std::countr_zero(rest);
    }
    const char* FieldAfter(int which, const char* /*lineEnd*/) const { return (*this)[which] + 1; }
    // The comma that ends the fourth field: among the marks when they reach it.
    const char* Fourth(const char* lineEnd) const {
        std::uint64_t beyondThird = bits & (bits - 1);
        beyondThird &= beyondThird - 1;
        beyondThird &= beyondThird - 1;
        return beyondThird != 0 ? begin + std::countr_zero(beyondThird)
                                : FindComma((*this)[2] + 1, lineEnd);
    }
};

// The commas of a line's first 64 bytes, one bit a byte, and the line feed that ends it.
struct LineMarks {
    std::uint64_t commas;
    const char* lineFeed;
};

constexpr std::size_t kCommaWindow = 64;

// True when bits holds at least three set bits.
constexpr bool HoldsThree(std::uint64_t bits) {
    bits &= bits - 1;
    bits &= bits - 1;
    return bits != 0;
}

// Looks at the line at begin kChunkSize bytes at a time: for commas until the third one (or 64
// bytes), then for the line feed alone. A line feed must follow somewhere, and kChunkSize
// readable bytes after it.
template <typename Marks>
inline LineMarks ScanLine(const char* begin) {
    std::uint64_t commas = 0;
    std::size_t offset = 0;
    while (true) {
        const ChunkMarks marks = Marks::Chunk(begin + offset);
        if (marks.lineFeeds != 0) {
            const int lineFeed = std::countr_zero(marks.lineFeeds);
            commas |= std::uint64_t{marks.commas & ((1U << lineFeed) - 1)} << offset;
            return {commas, begin + offset + lineFeed};
        }
        commas |= std::uint64_t{marks.commas} << offset;
        offset += kChunkSize;
        if (offset == kCommaWindow || HoldsThree(commas)) {
            break;
        }
    }
    for (;; offset += kChunkSize) {
        const std::uint32_t lineFeeds = Marks::LineFeeds(begin + offset);
        if (lineFeeds != 0) {
            return {commas, begin + offset + std::countr_zero(lineFeeds)};
        }
    }
}

// The first three commas of a line the scan could not serve: cut short, ended by a NUL, or without
// three commas in its first 64 bytes.
inline void FindFirstCommas(const char* begin, const char* end, CommaList& commas) {
    int found = 0;
    for (const char* from = begin; found < 3; ++found) {
        const char* comma = FindComma(from, end);
        if (comma == end) {
            break;
        }
        commas.at[found] = comma;
        from = comma + 1;
    }
    FillMissingCommas(commas, found, end);
}

// ---- Fields

// A field without its trailing blanks and tabs; leading ones stay.
inline std::string_view Trimmed(const char* begin, const char* end) {
    while (end != begin && (end[-1] == ' ' || end[-1] == '\t')) {
        --end;
    }
    return {begin, static_cast<std::size_t>(end - begin)};
}

// ---- Whole degrees

// Degrees fit in three digits, which WholePartCode packs into twelve bits; larger whole parts
// are left to the conversion.
constexpr int kWholePartsOfASign = 1 << 12;

// The whole part of the number a field converts to, read from its first characters, as a code:
// the field's value lies between magnitude and magnitude + 1 when the code is
// WholePartIndex(magnitude), and between -(magnitude + 1) and -magnitude when it is
// kWholePartsOfASign + WholePartIndex(magnitude); -1 when the field does not show it. Known for the
// common shape only: an optional minus, one to three digits, a point and digits or nothing, within
// sixteen bytes and followed by anything but an exponent's e or a hexadecimal number's x, all
// within the available bytes. kNumberChunkSize bytes from field on must be readable.
template <typename Marks>
inline int WholePartCode(const char* field, std::ptrdiff_t available) {
    const NumberMarks marks = Marks::Number(field);
    const std::uint32_t inLine = available >= static_cast<std::ptrdiff_t>(kNumberChunkSize)
                                     ? ~std::uint32_t{0}
                                     : (std::uint32_t{1} << available) - 1;
    // The run of digits, points and minuses the field starts with.
    const int run = std::countr_one((marks.digits | marks.points | marks.minuses) & inLine);
    if (run >= static_cast<int>(kNumberChunkSize)) {
        return -1;
    }
    if (run < available && ((field[run] | 0x20) == 'e' || (field[run] | 0x20) == 'x')) {
        return -1;
    }
    const std::uint32_t inRun = (std::uint32_t{1} << run) - 1;
    const std::uint32_t minuses = marks.minuses & inRun;
    const std::uint32_t points = marks.points & inRun;
    if ((minuses & ~std::uint32_t{1}) != 0 || (points & (points - 1)) != 0) {
        return -1;
    }
    const int negative = static_cast<int>(minuses);
    const int digits = (points != 0 ? std::countr_zero(points) : run) - negative;
    if (digits < 1 || digits > 3) {
        return -1;
    }
    // The digits moved to the top three bytes of a word, the first one lowest, missing ones read
    // as zeros; their low halves, side by side, make the index.
    const words::Word values =
        (words::LoadWord(field + negative) << (8 * (8 - digits)) >> 40) & 0x0F0F0F;
    const auto index = static_cast<int>(((values | values >> 4) & 0xFF) | ((values >> 8) & 0xF00));
    return negative * kWholePartsOfASign + index;
}

// The index WholePartCode gives the whole number magnitude.
constexpr int WholePartIndex(int magnitude) {
    return (magnitude / 100) | (magnitude / 10 % 10) << 4 | (magnitude % 10) << 8;
}

// The window test. Both comparisons are strict.
class Window {
  public:
    Window(double latitude, double longitude, double cosLatitude)
        : latitude_(latitude), longitude_(longitude), cosLatitude_(cosLatitude) {
        FillExclusions(
            excludesLatitudes_, [this](double other) { return other - latitude_; },
            [](double /*lowest*/, double /*highest*/) { return true; });
        FillExclusions(
            excludesLongitudes_, [this](double other) { return LongitudeOffset(other); },
            [this](double lowest, double highest) {
                return MeridianStep(lowest) == MeridianStep(highest);
            });
    }

    // True when no latitude (longitude) of the whole part that code stands for lies in the window
    // (see WholePartCode): most lines end here, before any conversion.
    bool ExcludesLatitudes(int code) const { return code >= 0 && excludesLatitudes_[code]; }
    bool ExcludesLongitudes(int code) const { return code >= 0 && excludesLongitudes_[code]; }

    bool HoldsLatitude(double other) const { return std::fabs(other - latitude_) < kWindowDegrees; }
    bool HoldsLongitude(double other) const {
        return std::fabs(LongitudeOffset(other)) < kWindowDegrees;
    }

  private:
    using Exclusions = bool[2 * kWholePartsOfASign];

    double LongitudeOffset(double other) const {
        return LongitudeDifference(other, longitude_) * cosLatitude_;
    }

    // For each whole part, whether the offset (which the window needs below 10 in size) is 10 or
    // more all the way from one end of its span to the other. Each step of the offset rounds
    // monotonically, so the two ends tell exactly, as long as the offset is one smooth step
    // between them (for a longitude: the same way round the 180th meridian).
    template <typename Offset, typename OneStep>
    static void FillExclusions(Exclusions& excludes, Offset offset, OneStep oneStep) {
        const auto rulesOut = [&offset, &oneStep](double lowest, double highest) {
            if (!oneStep(lowest, highest)) {
                return false;
            }
            const double low = offset(lowest);
            const double high = offset(highest);
            return (low >= kWindowDegrees && high >= kWindowDegrees) ||
                   (low <= -kWindowDegrees && high <= -kWindowDegrees);
        };
        for (int magnitude = 0; magnitude < 1000; ++magnitude) {
            const double whole = magnitude;
            excludes[WholePartIndex(magnitude)] = rulesOut(whole, whole + 1);
            excludes[kWholePartsOfASign + WholePartIndex(magnitude)] = rulesOut(-whole - 1, -whole);
        }
    }

    // Which way LongitudeDifference steps round the globe for this longitude.
    int MeridianStep(double other) const {
        const double difference = other - longitude_;
        return difference > 180.0 ? 1 : difference < -180.0 ? -1 : 0;
    }

    double latitude_;
    double longitude_;
    double cosLatitude_;
    Exclusions excludesLatitudes_{};
    Exclusions excludesLongitudes_{};
};

// Appends the record of a line in the window to kept.
template <typename Commas>
void Keep(const char* begin, const char* end, const Commas& commas, double latitude,
          double longitude, const char* longitudeEnd, PoiList& kept) {
    PoiRecord& record = kept.emplace_back();
    record.name = Trimmed(begin, commas[0]);
    record.value = ConvertIntegerWithSlack(Trimmed(commas.FieldAfter(0, end), commas[1]));
    record.latitude = latitude;
    record.longitude = longitude;
    record.region = Trimmed(longitudeEnd == end ? end : longitudeEnd + 1, end);
}

// Appends the landmark of one line to kept when it lies in the window. Most lines end at the
// whole degrees of their latitude, or of their longitude; the numbers are converted, and the
// texts copied, only for the lines that may be kept. The line lies in a buffer with
// kConversionSlack readable bytes after it. In a whole line its CR or line feed ends every number
// in it; a line that was cut short may go on with digits in the buffer.
template <typename Marks, bool kWholeLine, typename Commas>
inline void ReadLine(const char* begin, const char* end, const Commas& commas, const Window& window,
                     PoiList& kept) {
    // A line with commas is not empty.
    if ((!Commas::kLineHasThree && begin == end) || *begin == '#') {
        return;
    }
    const auto available = [end](const char* field) {
        return kWholeLine ? static_cast<std::ptrdiff_t>(kNumberChunkSize) : end - field;
    };
    const char* latitudeStart = commas.FieldAfter(1, end);
    if (window.ExcludesLatitudes(WholePartCode<Marks>(latitudeStart, available(latitudeStart)))) {
        return;
    }
    const char* longitudeStart = commas.FieldAfter(2, end);
    if (window.ExcludesLongitudes(
            WholePartCode<Marks>(longitudeStart, available(longitudeStart)))) {
        return;
    }
    // Trimmed, as the field always was: a C library whose conversion does not round correctly
    // (Windows') could otherwise give a number with a blank after it other bits than without.
    const double latitude = ConvertDoubleWithSlack(Trimmed(latitudeStart, commas[2]));
    if (!window.HoldsLatitude(latitude)) {
        return;
    }
    const char* longitudeEnd = commas.Fourth(end);
    const double longitude = ConvertDoubleWithSlack(Trimmed(longitudeStart, longitudeEnd));
    if (window.HoldsLongitude(longitude)) {
        Keep(begin, end, commas, latitude, longitude, longitudeEnd, kept);
    }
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
          buffer_(new char[1 + kBufferLine + blockSize_ + kPadding]),
          lines_(buffer_.get() + 1),
          begin_(lines_),
          end_(lines_) {
        // Before the first line: a byte that is no CR, so a line's end can look one byte back.
        buffer_[0] = '\0';
    }

    // Moves the unfinished line to the front and reads the next block after it. Of a line
    // longer than the buffer line only its first 1024 bytes are kept: enough to tell its first
    // 1023 characters and whether a CR ends it.
    Fill Refill() {
        const std::size_t unfinished =
            std::min(static_cast<std::size_t>(end_ - begin_), kBufferLine);
        std::memmove(lines_, begin_, unfinished);
        begin_ = lines_;
        end_ = lines_ + unfinished;
        const std::optional<std::size_t> count = source_.Read(end_, blockSize_);
        const std::size_t added = count.value_or(0);
        end_ += added;
        bytesRead_ += added;
        std::memset(end_, 0, kPadding);
        *end_ = '\n';
        if (!count) {
            return Fill::Failed;
        }
        if (added == 0) {
            return Fill::End;
        }
        // Text files hold no NUL byte as a rule: one look over the whole buffer spares each line
        // of it a look of its own.
        const bool holdsNul =
            std::memchr(begin_, '\0', static_cast<std::size_t>(end_ - begin_)) != nullptr;
        longestMarkedLine_ = holdsNul ? -1 : static_cast<std::ptrdiff_t>(kLongestLine);
        return Fill::Data;
    }

    // Steps over the UTF-8 byte order mark some editors put at the start of a text file, so that
    // it never becomes part of the first landmark's name. Right after the first Refill only.
    void SkipByteOrderMark() {
        if (end_ - begin_ >= 3 && std::memcmp(begin_, "\xEF\xBB\xBF", 3) == 0) {
            begin_ += 3;
        }
    }

    // Hands each line of the buffer that ends with a line feed to take(begin, end, commas,
    // wholeLine), wholeLine telling by its type whether the line is whole.
    template <typename Marks, typename Take>
    void TakeCompleteLines(Take&& take) {
        while (true) {
            const LineMarks marks = ScanLine<Marks>(begin_);
            const char* lineFeed = marks.lineFeed;
            if (lineFeed == end_) {
                return;  // the line goes on in the next block
            }
            const char* end = lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
            if (end - begin_ > longestMarkedLine_) {
                HandCutLine(begin_, end, take);
            } else {
                TakeMarkedLine(begin_, end, marks.commas, take);
            }
            begin_ = lineFeed + 1;
        }
    }

    // At the end of the source: the last line, which had no line feed (so a CR stays in it).
    template <typename Take>
    void TakeLastLine(Take&& take) {
        if (begin_ != end_) {
            HandCutLine(begin_, end_, take);
            begin_ = end_;
        }
    }

    std::uint64_t BytesRead() const { return bytesRead_; }

  private:
    // What the buffer keeps of an unfinished line.
    static constexpr std::size_t kBufferLine = kLongestLine + 1;
    // After the data: a line feed that ends every scan, then what a scan's chunk, a whole part
    // read from a field's start and a conversion's slack read beyond it.
    static constexpr std::size_t kPadding = 1 + std::max(kChunkSize, kConversionSlack);

    bool HoldsNul() const { return longestMarkedLine_ < 0; }

    // A small source is read in one block no larger than itself; a size that turns out wrong
    // only changes how many blocks are read.
    static std::size_t BlockSizeFor(std::uint64_t sizeHint) {
        return sizeHint != 0 && sizeHint < kBlockSize ? static_cast<std::size_t>(sizeHint)
                                                      : kBlockSize;
    }

    // A line the scan saw whole: its commas are known unless a line longer than the scan's window
    // holds fewer than three in it.
    template <typename Take>
    static void TakeMarkedLine(const char* begin, const char* end, std::uint64_t commaBits,
                               Take& take) {
        if (HoldsThree(commaBits)) {
            take(begin, end, CommaBits{begin, commaBits}, std::true_type{});
            return;
        }
        CommaList commas;
        if (end - begin > static_cast<std::ptrdiff_t>(kCommaWindow)) {
            FindFirstCommas(begin, end, commas);
        } else {
            int found = 0;
            for (; commaBits != 0; commaBits &= commaBits - 1) {
                commas.at[found++] = begin + std::countr_zero(commaBits);
            }
            FillMissingCommas(commas, found, end);
        }
        take(begin, end, commas, std::true_type{});
    }

    // The line as the 1024-byte line buffer would hold it: at most 1023 characters, ended by its
    // first NUL byte.
    template <typename Take>
    void HandCutLine(const char* begin, const char* end, Take& take) const {
        auto length = std::min(static_cast<std::size_t>(end - begin), kLongestLine);
        if (HoldsNul()) {
            if (const void* nul = std::memchr(begin, '\0', length)) {
                length = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
            }
        }
        CommaList commas;
        FindFirstCommas(begin, begin + length, commas);
        take(begin, begin + length, commas, std::false_type{});
    }

    ByteSource& source_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> buffer_;
    char* lines_;
    const char* begin_;
    char* end_;
    std::uint64_t bytesRead_ = 0;
    // Lines longer than this are cut as the line buffer would cut them; in a block that holds a
    // NUL byte every line is.
    std::ptrdiff_t longestMarkedLine_ = static_cast<std::ptrdiff_t>(kLongestLine);
};

// ---- Sizing the list

// Before a block that might not fit: room for as many records as the whole source will keep if
// the rest is like what has been read, and an eighth more, so that a first load does not grow
// the list step by step. Each move copies the list into fresh memory, so it moves only when the
// next block might not fit (a block keeps at most twice what the last one did, as a rule), and
// then at least doubles, as growing would.
inline void ReserveAhead(PoiList& loaded, std::size_t keptByLastBlock, std::uint64_t bytesRead,
                         std::uint64_t sourceSize) {
    if (loaded.capacity() - loaded.size() >= 2 * keptByLastBlock || bytesRead == 0 ||
        sourceSize <= bytesRead) {
        return;
    }
    const double keptPerByte = static_cast<double>(loaded.size()) / static_cast<double>(bytesRead);
    const auto expected =
        static_cast<std::size_t>(keptPerByte * static_cast<double>(sourceSize) * 1.125);
    loaded.reserve(std::max(expected, 2 * loaded.capacity()));
}

// A load that keeps far fewer records than it made room for would otherwise hold that room until
// the next reload; no more than growing would leave is kept.
inline void GiveBackSpareCapacity(PoiList& loaded) {
    if (loaded.capacity() / 2 > loaded.size()) {
        loaded.shrink_to_fit();
    }
}

template <typename Marks>
LoadOutcome LoadMarkedBy(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                         const FlightSample& sample, std::stop_token stop) {
    LineSplitter lines(source);
    LineSplitter::Fill fill = lines.Refill();
    if (fill == LineSplitter::Fill::Failed) {
        return LoadOutcome::Unreadable;
    }
    lines.SkipByteOrderMark();
    const Window window{sample.latitude, sample.longitude, settings.cosLatitude};
    // The new list is built aside and swapped in whole, so the list is always either the
    // previous load or this one, never a part of it. A reload near the previous load point
    // usually keeps about as many records as that load did.
    PoiList loaded;
    loaded.reserve(list.size());
    const auto read = [&](const char* begin, const char* end, const auto& commas, auto wholeLine) {
        ReadLine<Marks, decltype(wholeLine)::value>(begin, end, commas, window, loaded);
    };
    while (fill == LineSplitter::Fill::Data) {
        const std::size_t keptBefore = loaded.size();
        lines.template TakeCompleteLines<Marks>(read);
        ReserveAhead(loaded, loaded.size() - keptBefore, lines.BytesRead(), source.SizeHint());
        if (stop.stop_requested()) {
            return LoadOutcome::Stopped;
        }
        fill = lines.Refill();
    }
    lines.TakeLastLine(read);
    GiveBackSpareCapacity(loaded);
    list.swap(loaded);
    return LoadOutcome::Loaded;
}

}  // namespace landmark_lines

}  // namespace lumeridan
