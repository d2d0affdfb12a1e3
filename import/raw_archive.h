// An archive as its raw entries in file order: each entry's header and stored bytes as
// they stand, so that a new archive can copy what it does not change byte for byte.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/lzw_encoder.h"

namespace kelvarn {

struct RawEntry {
    TDatFileEntry header;
    Bytes bytes;  // the 37 header bytes and the stored data
};

struct RawArchive {
    std::vector<RawEntry> entries;
    // Bytes after the last whole entry (a cut header or data that ends early).
    Bytes tail;
};

// The archive's bytes cut into entries; an entry whose stored size reaches past the end
// and everything after it become the tail.
RawArchive SplitArchive(const Bytes& archive);
// The whole file; nullopt when it cannot be read.
std::optional<Bytes> ReadWholeFile(const std::string& path);
// The entry's content: its stored bytes, expanded when compressed (as OpenDatEntry gives it).
Bytes EntryContent(const RawEntry& entry);

// The index of the first entry of that type whose lookup name (trimmed, upper-cased)
// equals name's; nullopt when there is none.
std::optional<size_t> FindEntry(const RawArchive& archive, const Text& name, uint16_t type);

// The archive again with the content of entry index replaced (stored in the smaller form
// under the entry's own name bytes and type) and everything else copied byte for byte,
// the tail included. Content equal to the entry's own keeps the entry as it stands.
// Throws std::invalid_argument (DatWriter's message) for content that no entry holds.
Bytes ReplaceEntry(const RawArchive& archive, size_t index, const Bytes& content);
// The same for several entries at once: entry index -> its new content.
Bytes ReplaceEntries(const RawArchive& archive, const std::map<size_t, Bytes>& contents);

}  // namespace kelvarn
