// LZW expansion of compressed archive entries: 9- to 12-bit codes (256 ends the data,
// 257-4095 name dictionary strings), then run-length escapes (0x90 n).
#pragma once

#include "archive/stream.h"

namespace kelvarn {

// Decodes from source into destination until expectedSize bytes were written or the
// end code ends the data; opens both as views (caller's streams stay open) and always
// returns 0. Decoding always ends, also on data no valid stream contains.
int LzwExpand(const StreamSource& source, const StreamSource& destination, int expectedSize);

}  // namespace kelvarn
