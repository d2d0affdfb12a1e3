// Pieces of the XML that the Tiled files are written in: escaped texts and properties.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvarn {

// A custom property of a Tiled map, tile or object; type "" is a string, "int" a number.
struct TiledProperty {
    std::string name;
    std::string value;  // UTF-8
    std::string type;
};

// UTF-8 text as XML attribute value or element content: & < > " escaped, tab, line feed
// and carriage return as character references (attribute values keep them), other
// control characters, which XML 1.0 cannot hold, as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

// " <properties>" with one <property> per element, indented by indent spaces, each line
// ended by '\n'; nothing for no properties.
std::string XmlProperties(const std::vector<TiledProperty>& properties, int indent);

}  // namespace kelvarn
