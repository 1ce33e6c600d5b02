#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/install/TextEncoding.h"

namespace lumeridan {

// One element of a parsed document, located by byte offsets into the document's text, so that an
// edit can splice the text and leave every byte it did not mean to change as it was.
struct XmlElement {
    std::string name;
    std::size_t begin = 0;         // the '<' of the start tag
    std::size_t contentBegin = 0;  // just after the start tag
    std::size_t contentEnd = 0;    // the '<' of the end tag; contentBegin for an empty-element tag
    std::size_t end = 0;           // just after the end tag
    // The character data directly inside, references replaced, as UTF-8.
    std::string text;
    std::vector<XmlElement> children;

    bool SelfClosing() const { return contentEnd == contentBegin && end == contentEnd; }
    const XmlElement* Child(std::string_view childName) const;
};

struct XmlDocument {
    XmlElement root;
    TextEncoding encoding = TextEncoding::Utf8;  // as the declaration names it
};

struct XmlParse {
    std::optional<XmlDocument> document;
    std::string error;  // "line N: what is wrong", when there is no document
};

// A well-formedness check of a document in UTF-8 (with or without a byte order mark) or
// Windows-1252, as its declaration says: declaration, comments, processing instructions, one root
// element, attributes, character and entity references, CDATA sections. A document type declaration
// is refused: the files read here never have one.
XmlParse ParseXml(std::string_view text);

}  // namespace lumeridan
