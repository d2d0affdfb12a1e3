// The entry index: one open archive and one walk over its headers, shared by every lookup,
// with the same results as OpenDatEntry.
#pragma once

#include <unordered_map>

#include "archive/dat_directory.h"
#include "archive/dat_entry_source.h"

namespace kelvarn {

// Keeps the archive open from construction to destruction. The headers are walked once,
// as far as lookups need: a lookup first asks the entries already indexed, then walks on
// and indexes further headers until its entry turns up or the archive ends. So it finds
// what OpenDatEntry finds (the first entry of the name and type), reads only the headers
// that OpenDatEntry would read before it, and raises where OpenDatEntry raises: a damaged
// header chain (a stored size past the end of a file) raises TStreamReadException for
// every lookup that needs to walk past it, and again on each such lookup, while entries
// before the damage are still found. The entry's bytes are read through a view of the
// one open stream (ExtractDatEntry), never by opening the file again.
class DatIndex : public DatEntrySource {
public:
    // The archive is a path, or a stream that the index reads through a view, walking
    // from the stream's position now; the index moves that stream's position. When the
    // archive cannot be opened every lookup gives null.
    explicit DatIndex(const StreamSource& archive);
    DatIndex(const DatIndex&) = delete;
    DatIndex& operator=(const DatIndex&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    MemoryStreamPtr Open(const Text& name, int type) const override;

private:
    struct IndexedEntry {
        TDatFileEntry header;
        int dataPos;  // stream position of the first stored byte
    };
    // The first indexed entry of the key (type character + DatEntryKey), walking on as
    // far as needed; null when the archive holds none.
    const IndexedEntry* Find(const Text& key) const;

    StreamPtr stream_;
    // The walk so far, kept across lookups (a cache: lookups stay const): the first entry
    // of every key met, and the place of the walk.
    mutable std::unordered_map<Text, IndexedEntry> first_;  // key -> its first entry
    mutable DatWalk walk_;
    mutable bool walked_ = false;  // the walk reached the end
};

}  // namespace kelvarn
