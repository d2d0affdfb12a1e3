// The entries named beforehand and the one walk that finds them.
#include "archive/selected_entries.h"

namespace kelvarn {

namespace {

// Looks up chosen archive entries in three steps: Want registers keys, Find walks the headers and
// fills in their places, and Open extracts from a stored place. Find changes the map without
// taking the lock, so it must have returned before other threads call Open.
Text SelectionKey(int type, const Text& name) {
    return Text(1, static_cast<char16_t>(type & 0xFFFF)) + DatEntryKey(name);
}

}  // namespace

SelectedEntries::SelectedEntries(const StreamSource& archive)
    : stream_(OpenInputStream(archive)), start_(stream_ ? stream_->Pos() : 0) {}

SelectedEntries::~SelectedEntries() {
    if (stream_) stream_->Close();
}

void SelectedEntries::Want(const Text& name, int type) {
    wanted_.try_emplace(SelectionKey(type, name));
}

void SelectedEntries::Find(const std::atomic<bool>* cancel) {
    if (!stream_) return;
    size_t missing = 0;
    for (const auto& [key, place] : wanted_) missing += !place;
    if (missing == 0) return;
    // The walk and every extraction share one stream, so each Find goes back to the start
    // position.
    stream_->Seek(static_cast<int>(start_));
    DatWalk walk(stream_);
    int64_t headers = 0;
    while (const DatHeader* header = walk.Next()) {
        // A cancelled walk keeps the places found so far; a later Find looks only for the rest.
        if (cancel && ++headers % 4096 == 0 && cancel->load()) return;
        const auto found = wanted_.find(
            SelectionKey(header->type, Text(header->name, header->name + header->nameLength)));
        // The first match stays, and a duplicate must not lower missing again.
        if (found == wanted_.end() || found->second) continue;
        found->second = DatEntryPlace{*DatEntryOf(*header), walk.DataPos()};
        if (--missing == 0) break;
    }
}

MemoryStreamPtr SelectedEntries::Open(const Text& name, int type) const {
    const auto found = wanted_.find(SelectionKey(type, name));
    if (found == wanted_.end() || !found->second) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    return ExtractDatEntry(stream_, found->second->dataPos, found->second->header);
}

}  // namespace kelvarn
