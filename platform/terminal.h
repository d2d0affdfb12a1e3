// Text for terminals: whether a standard stream is a terminal, and control characters
// made visible so that names from a file can never drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace kelvarn {

enum class StandardStream { Output = 1, Error = 2 };

// Whether the stream is a terminal (not a pipe, file or device).
bool IsTerminal(StandardStream stream);

// The width in columns of the terminal the stream is; 0 when it is not a terminal or
// the width is not known.
int TerminalColumns(StandardStream stream);

// The UTF-8 text with every control character shown as \xNN (NN its code in upper-case
// hexadecimal): bytes 0x00-0x1F and 0x7F, and the code points U+0080-U+009F (which
// UTF-8 stores as C2 80 to C2 9F). Every other byte stays as it is.
std::string EscapeControls(std::string_view utf8);

// EscapeControls of the text when the stream is a terminal; the text unchanged for pipes
// and files, whose bytes scripts rely on.
std::string ForStream(StandardStream stream, std::string_view utf8);

}  // namespace kelvarn
