// Extraction of one archive entry by name and type, expanded when compressed.
#pragma once

#include "archive/dat_directory.h"
#include "archive/memory_stream.h"
#include "archive/stream.h"

namespace kelvarn {

// The form in which entry names are compared: characters with codes up to 32 cut from
// both ends, the letters a to z in capitals; every other character stays as it is.
Text DatEntryKey(const Text& name);

// The first entry whose trimmed, upper-cased name equals the trimmed, upper-cased name
// given and whose type equals the low 16 bits of type, as a memory stream at position
// 0 that the caller owns. Compressed entries are expanded into a stream of capacity
// expanded size + 256. Null when the archive cannot be opened, nothing matches, or the
// match is stored plain with stored size 0. Opens the archive and walks its headers
// from the start on every call.
MemoryStreamPtr OpenDatEntry(const StreamSource& archive, const Text& name, int type);

// The lookup form of an entry name: characters with codes up to 32 cut from both ends,
// the letters a to z in capitals; every other character stays as it is.
Text DatEntryKey(const Text& name);

// The data of an entry whose FFileSize stored bytes start at dataPos of the archive
// stream (whose position is kept), as OpenDatEntry returns it: a copy of the stored
// bytes (null for none), or for a compressed entry their expansion into a stream of
// capacity expanded size + 256. Stored bytes that the archive does not hold read as 0.
MemoryStreamPtr ExtractDatEntry(const StreamPtr& archive, int dataPos, const TDatFileEntry& entry);

// ExtractDatEntry for a walk over many entries: the same bytes, in two buffers kept from
// entry to entry (they grow to the largest entry), so the walk allocates, and the memory
// is touched for the first time, only a few times rather than per entry.
class DatEntryReader {
public:
    // The bytes ExtractDatEntry gives for the entry (none where it gives null), valid
    // until the next call.
    struct Bytes {
        const uint8_t* data = nullptr;
        size_t size = 0;
    };
    Bytes Extract(const StreamPtr& archive, int dataPos, const TDatFileEntry& entry);

private:
    // A stream of at least capacity bytes, size and position 0 (stream is made or kept).
    static TMemoryStream& Ready(MemoryStreamPtr& stream, int capacity);

    MemoryStreamPtr stored_, expanded_;
};

}  // namespace kelvarn
