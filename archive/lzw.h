// LZW expansion of compressed archive entries: 9- to 12-bit codes (256 ends the data,
// 257-4095 name dictionary strings), then run-length escapes (0x90 n).
#pragma once

#include "archive/stream.h"

namespace kelvarn {

// Decodes from source into destination until expectedSize bytes were written or the
// end code ends the data. Streams are opened as views: the caller's streams stay open,
// the destination behind the last byte written. Nothing happens when the source cannot
// be opened, or the destination (the source is then closed). Output that finds no room
// raises TStreamWriteException; bytes beyond the source read as 0.
//
// Data that no valid stream holds ends the decoding, which therefore always ends:
// - expectedSize 0 or less: nothing is decoded;
// - a first code that is no literal (256 or above): nothing is written;
// - an end code while bytes are still expected, or a code above the entry being
//   defined (which includes an entry that would refer to itself): the pending string
//   is written once, and the data ends there, short of the expected size.
void LzwExpand(const StreamSource& source, const StreamSource& destination, int expectedSize);

}  // namespace kelvarn
