// The XML documents of the Tiled files, built with tinyxml2 and printed as Tiled lays
// them out: the XML declaration, one element a line, one space of indent a level.
// Attribute values and texts are stored escaped (XmlEscaped) and printed as stored.
#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tiled/tiled_property.h"

namespace kelvarn {

class TiledDocument {
public:
    TiledDocument();
    TiledDocument(const TiledDocument&) = delete;
    TiledDocument& operator=(const TiledDocument&) = delete;

    // The root element, after the declaration.
    tinyxml2::XMLElement* Root(const char* name);
    // A new last child element of parent.
    tinyxml2::XMLElement* Add(tinyxml2::XMLNode* parent, const char* name);
    // The text as the element's content (escaped).
    void SetText(tinyxml2::XMLElement* element, const std::string& utf8);
    // The text as the element's content, unescaped: digits, separators and white space.
    void SetPlainText(tinyxml2::XMLElement* element, const std::string& text);
    // Writes element with an end tag on a line of its own even when it holds nothing.
    void KeepEndTag(tinyxml2::XMLElement* element);
    // <properties> with one <property> per element as the next child of owner; nothing
    // for no properties.
    void AddProperties(tinyxml2::XMLElement* owner, const std::vector<TiledProperty>& properties);

    // The document's bytes.
    std::string Text() const;

private:
    tinyxml2::XMLDocument document_;
};

// Attributes, in the order they are set: a text escaped, an integer in decimal, a
// coordinate in decimal with a fraction only where it has one.
void SetTextAttribute(tinyxml2::XMLElement* element, const char* name, const std::string& utf8);
void SetIntegerAttribute(tinyxml2::XMLElement* element, const char* name, int64_t value);
void SetCoordinateAttribute(tinyxml2::XMLElement* element, const char* name, double value);

}  // namespace kelvarn
