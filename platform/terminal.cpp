// Control characters shown as \xNN for terminal output.
#include "platform/terminal.h"

namespace kelvarn {

namespace {

void AppendEscape(std::string& out, unsigned code) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    // The index stays inside kHex only for codes up to 255, which both calls keep by passing a
    // single byte; 0x1B gives digits 1 and 11, so \x1B.
    out += kHex[code >> 4];
    out += kHex[code & 15];
}

}  // namespace

std::string EscapeControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // From C2 80 to C2 9F the second byte equals the code point, so C2 9B becomes \x9B.
            // The increment consumes that byte, which would otherwise be copied raw on the next
            // turn.
            AppendEscape(out, static_cast<unsigned char>(utf8[++i]));
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string ForStream(StandardStream stream, std::string_view utf8) {
    return IsTerminal(stream) ? EscapeControls(utf8) : std::string(utf8);
}

}  // namespace kelvarn
