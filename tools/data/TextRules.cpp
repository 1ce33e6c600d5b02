#include "tools/data/TextRules.h"

#include "core/Utf8.h"

#include <cstdint>

namespace {

std::string Clean(std::string_view text, bool name) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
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
        const std::size_t length = Utf8SequenceLength(text.substr(at));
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
