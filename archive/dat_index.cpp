// The entry index: the walk over the headers, step by step as lookups need it.
#include "archive/dat_index.h"

#include "archive/dat_entry.h"

namespace kelvarn {

namespace {

Text IndexKey(uint16_t type, const Text& name) {
    return Text(1, static_cast<char16_t>(type)) + DatEntryKey(name);
}

}  // namespace

DatIndex::DatIndex(const StreamSource& archive)
    : stream_(OpenInputStream(archive)), walk_(stream_) {}

MemoryStreamPtr DatIndex::Open(const Text& name, int type) const {
    if (!stream_) return nullptr;
    const IndexedEntry* entry = Find(IndexKey(static_cast<uint16_t>(type & 0xFFFF), name));
    return entry ? ExtractDatEntry(stream_, entry->dataPos, entry->header) : nullptr;
}

const DatIndex::IndexedEntry* DatIndex::Find(const Text& key) const {
    if (auto found = first_.find(key); found != first_.end()) return &found->second;
    // The steps of OpenDatEntry's walk; a step that raises raises again on the next
    // lookup. Only the first entry of each key is kept: later ones are never found.
    while (!walked_) {
        DatFileEntryPtr header = walk_.NextEntry();
        if (!header) {
            walked_ = true;
            break;
        }
        const Text entryKey = IndexKey(header->FType, header->FFileName);
        auto [at, added] = first_.try_emplace(entryKey, IndexedEntry{*header, walk_.DataPos()});
        if (added && entryKey == key) return &at->second;
    }
    return nullptr;
}

}  // namespace kelvarn
