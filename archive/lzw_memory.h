// The LZW expansion from one memory stream's buffer into another's (lzw_memory.cpp), the
// form every archive entry is expanded in; LzwExpand takes it for two memory streams.
#pragma once

#include "archive/memory_stream.h"

namespace kelvarn {

// Decodes from the source's buffer at its position into the destination's buffer at its
// position, leaving the bytes, positions and write error that LzwExpand leaves when it
// reads with ReadInt and writes with WriteByte (see lzw.h): the source stands where
// reading 32-bit words as they are needed leaves it, the destination behind the last
// byte written, and output that finds no room raises TStreamWriteException after every
// byte that fits. No byte of the destination beyond the output is touched.
void LzwExpandInMemory(TMemoryStream& source, TMemoryStream& destination, int expectedSize);

}  // namespace kelvarn
