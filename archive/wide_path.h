// Paths between the program's form (bytes as characters, UTF-8 for names beyond ASCII)
// and UTF-16, the form of the wide file and window APIs of Windows.
#pragma once

#include <string>
#include <string_view>

#include "archive/text.h"

namespace kelvarn {

// The path's bytes (low 8 bits of each character) decoded as UTF-8, code points above
// U+FFFF as surrogate pairs; a byte that starts no valid UTF-8 sequence stands for the
// character of the same code (Latin-1). Empty when the path holds a NUL.
std::u16string WidePath(const Text& path);

// A UTF-16 path from the system as UTF-8 bytes as characters; surrogate pairs are joined,
// an unpaired surrogate becomes U+FFFD.
Text PathFromWide(std::u16string_view wide);

}  // namespace kelvarn
