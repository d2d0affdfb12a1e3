// Escaping of XML texts and the <properties> element.
#include "export/xml_text.h"

namespace kelvarn {

// Turns raw UTF-8 into text that can stand in an attribute or an element, byte by byte, and builds
// property lists on top of it. XmlProperties escapes names and values itself, so text that is
// already escaped would be escaped twice.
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
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative and count as a control character.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string XmlProperties(const std::vector<TiledProperty>& properties, int indent) {
    if (properties.empty()) return {};
    const std::string pad(static_cast<size_t>(indent), ' ');
    std::string out = pad + "<properties>\n";
    for (const TiledProperty& p : properties) {
        out += pad + " <property name=\"" + XmlEscaped(p.name) + "\"";
        // The type is written without escaping, so it must be a plain word such as "int".
        if (!p.type.empty()) out += " type=\"" + p.type + "\"";
        out += " value=\"" + XmlEscaped(p.value) + "\"/>\n";
    }
    out += pad + "</properties>\n";
    return out;
}

}  // namespace kelvarn
