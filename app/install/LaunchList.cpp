#include "app/install/LaunchList.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "app/install/TextEncoding.h"
#include "app/install/XmlDocument.h"

namespace lumeridan {

namespace {

constexpr std::string_view kRoot = "SimBase.Document";
constexpr std::string_view kEntry = "Launch.Addon";
constexpr std::string_view kOurName = "Lumeridan";
constexpr std::string_view kOurProgram = "lumeridan.exe";
constexpr std::string_view kDefaultIndent = "    ";

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// UTF-8 text as character data of the document: markup characters escaped, and in Windows-1252
// what the code page lacks as a character reference.
std::string Encoded(std::string_view utf8, TextEncoding encoding) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const std::uint32_t codePoint = NextCodePoint(utf8, at);
        if (codePoint == '&' || codePoint == '<' || codePoint == '>') {
            out += codePoint == '&' ? "&amp;" : codePoint == '<' ? "&lt;" : "&gt;";
        } else if (encoding == TextEncoding::Utf8) {
            out += utf8.substr(start, at - start);
        } else if (const std::optional<char> byte = Windows1252Byte(codePoint)) {
            out += *byte;
        } else {
            out += "&#" + std::to_string(codePoint) + ";";
        }
    }
    return out;
}

struct OpenedList {
    std::optional<XmlDocument> document;
    std::string problem;
};

OpenedList Open(std::string_view file) {
    XmlParse parse = ParseXml(file);
    if (!parse.document) {
        return {std::nullopt, std::move(parse.error)};
    }
    if (parse.document->root.name != kRoot) {
        return {std::nullopt, "its root element is <" + parse.document->root.name + ">, not <" +
                                  std::string(kRoot) + ">"};
    }
    return {std::move(parse.document), ""};
}

std::string TextOf(const XmlElement& entry, std::string_view child) {
    const XmlElement* element = entry.Child(child);
    return element == nullptr ? std::string() : std::string(Trimmed(element->text));
}

bool IsOurs(const XmlElement& entry) {
    if (entry.name != kEntry || TextOf(entry, "Name") != kOurName) {
        return false;
    }
    const std::string path = AsciiLowered(TextOf(entry, "Path"));
    const std::size_t slash = path.find_last_of("\\/");
    return path.substr(slash == std::string::npos ? 0 : slash + 1) == kOurProgram;
}

std::vector<const XmlElement*> OurEntries(const OpenedList& list) {
    std::vector<const XmlElement*> ours;
    for (const XmlElement& entry : list.document->root.children) {
        if (IsOurs(entry)) {
            ours.push_back(&entry);
        }
    }
    return ours;
}

// The file's own line end; CRLF, as the simulators write, where it has none.
std::string_view LineEnd(std::string_view file) {
    if (file.find("\r\n") != std::string_view::npos || file.find('\n') == std::string_view::npos) {
        return "\r\n";
    }
    return "\n";
}

// Where a line of text begins, when only blanks stand before offset on its line.
std::optional<std::size_t> LineStartBefore(std::string_view file, std::size_t offset) {
    std::size_t start = offset;
    while (start > 0 && (file[start - 1] == ' ' || file[start - 1] == '\t')) {
        --start;
    }
    if (start == 0 || file[start - 1] == '\n' || file[start - 1] == '\r') {
        return start;
    }
    return std::nullopt;
}

// An element with the blanks before it and the line end after it, when it stands on lines of
// its own; the element alone otherwise.
std::pair<std::size_t, std::size_t> SpanToRemove(std::string_view file, const XmlElement& entry) {
    const std::optional<std::size_t> lineStart = LineStartBefore(file, entry.begin);
    std::size_t after = entry.end;
    while (after < file.size() && (file[after] == ' ' || file[after] == '\t')) {
        ++after;
    }
    const bool lineEnds = after == file.size() || file[after] == '\r' || file[after] == '\n';
    if (!lineStart || !lineEnds) {
        return {entry.begin, entry.end};
    }
    if (after < file.size() && file[after] == '\r') {
        ++after;
    }
    if (after < file.size() && file[after] == '\n') {
        ++after;
    }
    return {*lineStart, after};
}

std::string WithoutOurs(std::string_view file, const std::vector<const XmlElement*>& ours) {
    std::string text(file);
    // Last first, so that the earlier offsets stay true.
    for (auto entry = ours.rbegin(); entry != ours.rend(); ++entry) {
        const auto [begin, end] = SpanToRemove(text, **entry);
        text.erase(begin, end - begin);
    }
    return text;
}

std::string EntryLines(std::string_view indent, std::string_view lineEnd, std::string_view path) {
    const std::string inner = std::string(indent) + std::string(indent);
    std::string lines;
    const auto line = [&](std::string_view prefix, std::string_view content) {
        lines.append(prefix).append(content).append(lineEnd);
    };
    line(indent, "<Launch.Addon>");
    line(inner, "<Name>" + std::string(kOurName) + "</Name>");
    line(inner, "<Disabled>False</Disabled>");
    line(inner, "<ManualLoad>False</ManualLoad>");
    line(inner, "<Path>" + std::string(path) + "</Path>");
    line(indent, "</Launch.Addon>");
    return lines;
}

// The indentation of the root's last child, which ours copies.
std::string IndentOf(std::string_view file, const XmlElement& root) {
    if (root.children.empty()) {
        return std::string(kDefaultIndent);
    }
    const std::size_t begin = root.children.back().begin;
    const std::optional<std::size_t> lineStart = LineStartBefore(file, begin);
    return lineStart ? std::string(file.substr(*lineStart, begin - *lineStart)) : std::string();
}

// Our entry as the root's last child.
std::string WithOurs(std::string_view file, const OpenedList& list, std::string_view path) {
    const XmlElement& root = list.document->root;
    const std::string_view lineEnd = LineEnd(file);
    std::string text(file);
    const std::string encodedPath = Encoded(path, list.document->encoding);
    if (root.SelfClosing()) {
        std::string_view startTag = file.substr(root.begin, root.end - root.begin - 2);
        startTag = startTag.substr(0, startTag.find_last_not_of(" \t\r\n") + 1);
        text.replace(root.begin, root.end - root.begin,
                     std::string(startTag) + ">" + std::string(lineEnd) +
                         EntryLines(kDefaultIndent, lineEnd, encodedPath) + "</" +
                         std::string(kRoot) + ">");
        return text;
    }
    const std::string entry = EntryLines(IndentOf(file, root), lineEnd, encodedPath);
    if (const std::optional<std::size_t> lineStart = LineStartBefore(file, root.contentEnd)) {
        text.insert(*lineStart, entry);
    } else {
        text.insert(root.contentEnd, std::string(lineEnd) + entry);
    }
    return text;
}

bool SamePath(std::string_view a, std::string_view b) {
    return AsciiLowered(a) == AsciiLowered(b);
}

LaunchListEdit Refused(std::string reason) {
    return {LaunchListEdit::Outcome::Refused, "", std::move(reason)};
}

}  // namespace

LaunchListEdit AddLaunchEntry(std::string_view file, std::string_view programPath) {
    const OpenedList list = Open(file);
    if (!list.document) {
        return Refused(list.problem);
    }
    const std::vector<const XmlElement*> ours = OurEntries(list);
    if (ours.size() == 1 && SamePath(TextOf(*ours.front(), "Path"), programPath)) {
        return {};
    }
    const std::string without = WithoutOurs(file, ours);
    // Taking entries out leaves a document of the same shape; it is read again for its offsets.
    const OpenedList reopened = Open(without);
    if (!reopened.document) {
        return Refused(reopened.problem);
    }
    return {LaunchListEdit::Outcome::Changed, WithOurs(without, reopened, programPath), ""};
}

LaunchListEdit RemoveLaunchEntry(std::string_view file) {
    const OpenedList list = Open(file);
    if (!list.document) {
        return Refused(list.problem);
    }
    const std::vector<const XmlElement*> ours = OurEntries(list);
    if (ours.empty()) {
        return {};
    }
    return {LaunchListEdit::Outcome::Changed, WithoutOurs(file, ours), ""};
}

LaunchEntries FindLaunchEntries(std::string_view file) {
    const OpenedList list = Open(file);
    if (!list.document) {
        return {{}, list.problem};
    }
    LaunchEntries found;
    for (const XmlElement* entry : OurEntries(list)) {
        found.programs.push_back(TextOf(*entry, "Path"));
    }
    return found;
}

std::string NewLaunchList(std::string_view programPath) {
    constexpr std::string_view kEmptyList =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n"
        "<SimBase.Document Type=\"Launch\" version=\"1,0\">\r\n"
        "    <Descr>Launch</Descr>\r\n"
        "    <Filename>EXE.xml</Filename>\r\n"
        "    <Disabled>False</Disabled>\r\n"
        "    <Launch.ManualLoad>False</Launch.ManualLoad>\r\n"
        "</SimBase.Document>\r\n";
    return AddLaunchEntry(kEmptyList, programPath).text;
}

}  // namespace lumeridan
