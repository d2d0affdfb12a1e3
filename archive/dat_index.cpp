// The entry index: the walk over the headers, step by step as lookups need it.
#include "archive/dat_index.h"

#include "archive/dat_entry.h"

namespace kelvarn {

namespace {

Text IndexKey(uint16_t type, const Text& name) {
    return Text(1, static_cast<char16_t>(type)) + DatEntryKey(name);
}

}  // namespace

DatIndex::DatIndex(const StreamSource& archive) : stream_(OpenInputStream(archive)) {
    if (stream_) walkPos_ = stream_->Pos();
}

MemoryStreamPtr DatIndex::Open(const Text& name, int type) const {
    if (!stream_) return nullptr;
    const IndexedEntry* entry = Find(IndexKey(static_cast<uint16_t>(type & 0xFFFF), name));
    return entry ? ExtractDatEntry(stream_, entry->dataPos, entry->header) : nullptr;
}

const DatIndex::IndexedEntry* DatIndex::Find(const Text& key) const {
    if (auto found = first_.find(key); found != first_.end()) return &entries_[found->second];
    // The steps of OpenDatEntry's walk; walkPos_ moves only once a header is read and its
    // data skipped, so that a header read that raises raises again on the next lookup.
    while (!walked_) {
        if (stream_->Pos() != walkPos_) stream_->Seek(walkPos_);
        if (stream_->Eof() != 0) {
            walked_ = true;
            break;
        }
        DatFileEntryPtr header = ReadDatEntryHeader(stream_);
        const int dataPos = stream_->Pos();
        SkipDatEntryData(stream_, *header);
        walkPos_ = stream_->Pos();
        entries_.push_back(IndexedEntry{*header, dataPos});
        const Text entryKey = IndexKey(header->FType, header->FFileName);
        if (first_.try_emplace(entryKey, entries_.size() - 1).second && entryKey == key)
            return &entries_.back();
    }
    return nullptr;
}

}  // namespace kelvarn
