// Texts of the system: sequences of 16-bit character codes, and their conversions at
// the edges (file-system paths, terminal output, window captions).
#pragma once

#include <string>
#include <string_view>

namespace kelvarn {

using Text = std::u16string;

// Bytes as characters of the same code (0..255). File-system paths and command-line
// arguments travel this way, so that any byte sequence survives the round trip.
Text TextFromBytes(std::string_view bytes);
// The low 8 bits of every character, one byte each.
std::string BytesFromText(const Text& text);

// UTF-8 of the code points of the text (codes 0..0xFFFF; unpaired surrogates become
// U+FFFD). Used for terminal output and for captions.
std::string Utf8FromText(const Text& text);
// UTF-8 decoded to code points up to 0xFFFF; an invalid or longer sequence gives
// U+FFFD for each byte it spans.
Text TextFromUtf8(std::string_view utf8);

// A text that came from the file system (bytes as characters) shown to a person: its
// bytes when they are valid UTF-8, otherwise the characters' UTF-8.
std::string DisplayUtf8(const Text& text);

// Convenience for literals and ASCII: each char becomes the character of that byte.
inline Text T(std::string_view ascii) { return TextFromBytes(ascii); }

}  // namespace kelvarn
