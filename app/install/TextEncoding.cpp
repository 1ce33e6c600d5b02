#include "app/install/TextEncoding.h"

#include <algorithm>
#include <array>

namespace lumeridan {

namespace {

// Windows-1252's bytes 0x80 to 0x9F; 0 where the code page leaves one undefined. The bytes from
// 0xA0 are the code points of the same value.
constexpr std::array<std::uint16_t, 32> kWindows1252High{{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
}};

}  // namespace

std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lowered;
}

std::optional<TextEncoding> TextEncodingNamed(std::string_view name) {
    const std::string lowered = AsciiLowered(name);
    if (lowered.empty() || lowered == "utf-8" || lowered == "utf8") {
        return TextEncoding::Utf8;
    }
    for (std::string_view singleByte :
         {"windows-1252", "cp1252", "iso-8859-1", "latin1", "us-ascii", "ascii"}) {
        if (lowered == singleByte) {
            return TextEncoding::Windows1252;
        }
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void AppendDecoded(std::string& out, char byte, TextEncoding encoding) {
    const auto value = static_cast<unsigned char>(byte);
    if (encoding == TextEncoding::Utf8 || value < 0x80) {
        out += byte;
        return;
    }
    const bool defined = value >= 0xA0 || kWindows1252High[value - 0x80] != 0;
    AppendUtf8(out, value >= 0xA0 || !defined ? value : kWindows1252High[value - 0x80]);
}

std::uint32_t NextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (following == 0 || at + static_cast<std::size_t>(following) > utf8.size()) {
        return lead;
    }
    std::uint32_t codePoint = lead & (0x3Fu >> following);
    for (std::size_t i = 0; i < static_cast<std::size_t>(following); ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80) {
            return lead;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(following);
    return codePoint;
}

std::optional<char> Windows1252Byte(std::uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

}  // namespace lumeridan
