#include "tools/data/TextRules.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    std::uint32_t codePoint = lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(at) & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string Clean(std::string_view text, bool name) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text.substr(at));
        if (length == 0) {
            clean += '?';
            ++at;
            continue;
        }
        char byte = text[at];
        if (length == 1) {
            if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
                byte = ' ';
            } else if (name && byte == ',') {
                byte = ';';
            }
            const bool atStart = clean.empty();
            if ((byte == ' ' && (atStart || clean.back() == ' ')) ||
                (name && byte == '#' && atStart)) {
                ++at;
                continue;
            }
            clean += byte;
        } else {
            clean.append(text.substr(at, length));
        }
        at += length;
    }
    // Dropping a '#' may leave a blank in front.
    while (!clean.empty() && clean.front() == ' ') {
        clean.erase(0, 1);
    }
    if (clean.size() > kLongestText) {
        std::size_t cut = kLongestText;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    while (!clean.empty() && clean.back() == ' ') {
        clean.pop_back();
    }
    return clean;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII runs, the common case, eight bytes at a time would be faster; names are short.
        const std::size_t length = SequenceLength(text.substr(at));
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string CleanRegion(std::string_view text) {
    return Clean(text, false);
}

std::string CleanName(std::string_view text) {
    return Clean(text, true);
}
