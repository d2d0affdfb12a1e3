// Extraction of one archive entry by name and type, expanded when compressed.
#pragma once

#include <optional>

#include "archive/dat_directory.h"
#include "archive/memory_stream.h"
#include "archive/stream.h"

namespace kelvarn {

// A compressed entry whose expansion runs more than 256 bytes past its declared size:
// the memory stream found no room. A TStreamWriteException with the same text, so that
// every catcher of stream errors sees it as one; it names the entry.
class TEntryExpansionException : public TStreamWriteException {
public:
    explicit TEntryExpansionException(Text name) : name_(std::move(name)) {}
    const Text& EntryName() const { return name_; }

private:
    Text name_;
};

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

// Where an entry lies in its archive: its header and the position of its first stored
// byte.
struct DatEntryPlace {
    TDatFileEntry header;
    int dataPos = 0;
};

// Walks the stream from its position now to the first entry of the name and type (as
// OpenDatEntry compares them); nullopt when none. Raises what DatWalk raises.
std::optional<DatEntryPlace> FindDatEntry(const StreamPtr& archive, const Text& name, int type);

// The lookup form of an entry name: characters with codes up to 32 cut from both ends,
// the letters a to z in capitals; every other character stays as it is.
Text DatEntryKey(const Text& name);

// The data of an entry whose FFileSize stored bytes start at dataPos of the archive
// stream (whose position is kept), as OpenDatEntry returns it: a copy of the stored
// bytes (null for none), or for a compressed entry their expansion into a stream of
// capacity expanded size + 256. Stored bytes that the archive does not hold read as 0.
// An expansion past that room raises TEntryExpansionException.
MemoryStreamPtr ExtractDatEntry(const StreamPtr& archive, int dataPos, const TDatFileEntry& entry);

// ExtractDatEntry for a walk over many entries: the same bytes, in two buffers kept from
// entry to entry (they grow to the largest entry), so the walk allocates, and the memory
// is touched for the first time, only a few times rather than per entry.
class DatEntryReader {
public:
    // The bytes ExtractDatEntry gives for the entry (none where it gives null), valid
    // until the next call; raises what it raises.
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
