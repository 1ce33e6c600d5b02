#include "tools/data/TextRules.h"

#include "core/Utf8.h"

#include <cstdint>

namespace lumeridan {

namespace {

// Whether Clean would give text back as it is: printable ASCII alone, single blanks between words
// only, no longer than allowed and, for a name, no comma and no '#' in front. Most names and
// regions are, and are taken without a look at each character on its own.
bool IsClean(std::string_view text, bool name, std::size_t longest = kLongestText) {
    if (text.size() > longest || (!text.empty() && (text.front() == ' ' || text.back() == ' ')) ||
        (name && !text.empty() && text.front() == '#')) {
        return false;
    }
    char before = '\0';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || (c == ' ' && before == ' ') || (name && c == ',')) {
            return false;
        }
        before = c;
    }
    return true;
}

std::string Clean(std::string_view text, bool name, std::size_t longest = kLongestText) {
    if (IsClean(text, name, longest)) {
        return std::string(text);
    }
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
    if (clean.size() > longest) {
        std::size_t cut = longest;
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
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;  // ASCII, the common case, without a call
            continue;
        }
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

std::string CleanHeaderText(std::string_view text) {
    return Clean(text, false, kLongestHeaderText);
}

bool IsCleanRegion(std::string_view text) {
    return IsClean(text, false);
}

bool IsCleanName(std::string_view text) {
    return IsClean(text, true);
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace lumeridan
