// The escaping of texts in the XML that the Tiled files are written in.
#pragma once

#include <string>
#include <string_view>

namespace kelvarn {

// UTF-8 text as XML attribute value or element content: & < > " escaped, tab, line feed
// and carriage return as character references (attribute values keep them), other
// control characters, which XML 1.0 cannot hold, as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

}  // namespace kelvarn
