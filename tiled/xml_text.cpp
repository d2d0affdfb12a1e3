// Escaping of XML texts.
#include "tiled/xml_text.h"

namespace kelvarn {

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and match no case.
std::string XmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // Written as references, since a parser turns a bare tab or line break in an attribute
            // value into a space.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                // XML 1.0 allows no other control characters, not even as references. Without the
                // cast, bytes from 0x80 up would be negative where char is signed and be replaced
                // too.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace kelvarn
