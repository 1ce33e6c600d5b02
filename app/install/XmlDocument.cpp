#include "app/install/XmlDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <utility>

namespace lumeridan {

const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& child : children) {
        if (child.name == childName) {
            return &child;
        }
    }
    return nullptr;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes from 0x80 belong to names in every encoding read here (letters of UTF-8 or a code page).
bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlChar(std::uint32_t codePoint) {
    return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD ||
           (codePoint >= 0x20 && codePoint <= 0xD7FF) ||
           (codePoint >= 0xE000 && codePoint <= 0xFFFD) ||
           (codePoint >= 0x10000 && codePoint <= 0x10FFFF);
}

struct ParseError {
    std::size_t at;
    std::string what;
};

// A recursive descent over the text; the first fault ends the parse.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    XmlParse Parse() {
        XmlDocument document;
        if (text_.substr(0, 2) == "\xFF\xFE" || text_.substr(0, 2) == "\xFE\xFF") {
            return Failed({0, "the file is in UTF-16, which is not edited here"});
        }
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            at_ = kByteOrderMark.size();
        }
        if (!ReadProlog(document) || !ReadElement(document.root, 0) || !ReadMisc()) {
            return Failed(*error_);
        }
        if (at_ < text_.size()) {
            return Failed({at_, "text after the root element"});
        }
        return {std::move(document), ""};
    }

  private:
    // Far deeper than any file read here; keeps a hostile one from exhausting the stack.
    static constexpr int kDeepest = 200;

    bool Fail(std::size_t at, std::string what) {
        if (!error_) {
            error_ = ParseError{at, std::move(what)};
        }
        return false;
    }

    XmlParse Failed(const ParseError& error) const {
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(
                    text_.begin(),
                    text_.begin() + static_cast<std::ptrdiff_t>(std::min(error.at, text_.size())),
                    '\n'));
        return {std::nullopt, "line " + std::to_string(line) + ": " + error.what};
    }

    bool At(std::string_view token) const { return text_.substr(at_, token.size()) == token; }

    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }

    // Moves past the next terminator; false at the end of the text.
    bool SkipPast(std::string_view terminator, std::string_view what) {
        const std::size_t found = text_.find(terminator, at_);
        if (found == std::string_view::npos) {
            return Fail(at_, std::string(what) + " is not closed");
        }
        at_ = found + terminator.size();
        return true;
    }

    bool ReadName(std::string& name) {
        if (at_ >= text_.size() || !IsNameStart(text_[at_])) {
            return Fail(at_, "a name was expected");
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_])) {
            ++at_;
        }
        name = std::string(text_.substr(start, at_ - start));
        return true;
    }

    bool ReadProlog(XmlDocument& document) {
        if (At("<?xml") && at_ + 5 < text_.size() && IsSpace(text_[at_ + 5])) {
            if (!ReadDeclaration(document)) {
                return false;
            }
        }
        if (!ReadMisc()) {
            return false;
        }
        if (At("<!DOCTYPE")) {
            return Fail(at_, "a document type declaration is not expected here");
        }
        if (!At("<")) {
            return Fail(at_, at_ >= text_.size() ? "there is no root element"
                                                 : "text before the root element");
        }
        return true;
    }

    bool ReadDeclaration(XmlDocument& document) {
        at_ += 5;
        std::vector<std::pair<std::string, std::string>> attributes;
        if (!ReadAttributes(attributes, "?>")) {
            return false;
        }
        at_ += 2;
        for (const auto& [name, value] : attributes) {
            if (name != "encoding") {
                continue;
            }
            const std::optional<TextEncoding> encoding = TextEncodingNamed(value);
            if (!encoding) {
                return Fail(at_, "the encoding " + value + " is not read here");
            }
            document.encoding = encoding_ = *encoding;
        }
        return true;
    }

    // Comments, processing instructions and white space between the document's parts.
    bool ReadMisc() {
        for (;;) {
            SkipSpace();
            if (At("<!--")) {
                if (!ReadComment()) {
                    return false;
                }
            } else if (At("<?")) {
                if (!SkipPast("?>", "a processing instruction")) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }

    bool ReadComment() {
        const std::size_t start = at_;
        at_ += 4;
        const std::size_t close = text_.find("--", at_);
        if (close == std::string_view::npos) {
            return Fail(start, "a comment is not closed");
        }
        if (text_.substr(close, 3) != "-->") {
            return Fail(close, "\"--\" inside a comment");
        }
        at_ = close + 3;
        return true;
    }

    // Attributes up to end ("/>", ">" or "?>"), which is left to the caller.
    bool ReadAttributes(std::vector<std::pair<std::string, std::string>>& attributes,
                        std::string_view end) {
        std::set<std::string> seen;
        for (;;) {
            const std::size_t before = at_;
            SkipSpace();
            if (At(end) || (end == ">" && At("/>"))) {
                return true;
            }
            if (at_ >= text_.size()) {
                return Fail(at_, "a tag is not closed");
            }
            if (at_ == before) {
                return Fail(at_, "white space was expected between attributes");
            }
            std::string name;
            std::string value;
            if (!ReadName(name) || !ReadAttributeValue(value)) {
                return false;
            }
            if (!seen.insert(name).second) {
                return Fail(before, "the attribute " + name + " is given twice");
            }
            attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    bool ReadAttributeValue(std::string& value) {
        SkipSpace();
        if (!At("=")) {
            return Fail(at_, "\"=\" was expected after an attribute's name");
        }
        ++at_;
        SkipSpace();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
            return Fail(at_, "an attribute's value must be quoted");
        }
        const char quote = text_[at_++];
        while (at_ < text_.size() && text_[at_] != quote) {
            if (text_[at_] == '<') {
                return Fail(at_, "\"<\" inside an attribute's value");
            }
            if (!ReadCharacter(value)) {
                return false;
            }
        }
        if (at_ >= text_.size()) {
            return Fail(at_, "an attribute's value is not closed");
        }
        ++at_;
        return true;
    }

    // One byte of character data, or one reference with what it stands for.
    bool ReadCharacter(std::string& out) {
        if (text_[at_] != '&') {
            AppendDecoded(out, text_[at_++], encoding_);
            return true;
        }
        const std::size_t start = at_;
        const std::size_t semicolon = text_.find(';', at_);
        if (semicolon == std::string_view::npos || semicolon - at_ > 12) {
            return Fail(start, "\"&\" that starts no reference");
        }
        const std::string_view name = text_.substr(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : kEntities) {
            if (name == entity) {
                out += character;
                return true;
            }
        }
        return ReadCharacterReference(name, start, out);
    }

    bool ReadCharacterReference(std::string_view name, std::size_t start, std::string& out) {
        const bool hex = name.substr(0, 2) == "#x";
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t codePoint = 0;
        const auto [end, problem] =
            std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
        if (name.empty() || name[0] != '#' || digits.empty() || problem != std::errc() ||
            end != digits.data() + digits.size() || !IsXmlChar(codePoint)) {
            return Fail(start, "the reference &" + std::string(name) + "; is not known");
        }
        AppendUtf8(out, codePoint);
        return true;
    }

    bool ReadElement(XmlElement& element, int depth) {
        if (depth > kDeepest) {
            return Fail(at_, "elements are nested too deeply");
        }
        element.begin = at_;
        ++at_;  // '<'
        std::vector<std::pair<std::string, std::string>> attributes;
        if (!ReadName(element.name) || !ReadAttributes(attributes, ">")) {
            return false;
        }
        if (At("/>")) {
            at_ += 2;
            element.contentBegin = element.contentEnd = element.end = at_;
            return true;
        }
        ++at_;  // '>'
        element.contentBegin = at_;
        if (!ReadContent(element, depth)) {
            return false;
        }
        element.contentEnd = at_;
        at_ += 2;  // "</"
        std::string closing;
        if (!ReadName(closing)) {
            return false;
        }
        if (closing != element.name) {
            return Fail(element.contentEnd, "</" + closing + "> closes <" + element.name + ">");
        }
        SkipSpace();
        if (!At(">")) {
            return Fail(at_, "\">\" was expected after </" + closing);
        }
        ++at_;
        element.end = at_;
        return true;
    }

    // Everything up to the element's end tag, which is left to the caller.
    bool ReadContent(XmlElement& element, int depth) {
        for (;;) {
            if (at_ >= text_.size()) {
                return Fail(element.begin, "<" + element.name + "> is not closed");
            }
            if (At("</")) {
                return true;
            }
            if (!ReadContentItem(element, depth)) {
                return false;
            }
        }
    }

    bool ReadContentItem(XmlElement& element, int depth) {
        if (At("<!--")) {
            return ReadComment();
        }
        if (At("<![CDATA[")) {
            const std::size_t start = at_ + 9;
            if (!SkipPast("]]>", "a CDATA section")) {
                return false;
            }
            for (char byte : text_.substr(start, at_ - 3 - start)) {
                AppendDecoded(element.text, byte, encoding_);
            }
            return true;
        }
        if (At("<?")) {
            return SkipPast("?>", "a processing instruction");
        }
        if (At("<")) {
            element.children.emplace_back();
            return ReadElement(element.children.back(), depth + 1);
        }
        if (At("]]>")) {
            return Fail(at_, "\"]]>\" outside a CDATA section");
        }
        return ReadCharacter(element.text);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::optional<ParseError> error_;
};

}  // namespace

XmlParse ParseXml(std::string_view text) {
    return Parser(text).Parse();
}

}  // namespace lumeridan
