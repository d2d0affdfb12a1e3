// Pairing the entries of two archives and describing what changed in each pair.
#include "import/archive_diff.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "archive/dat_entry.h"
#include "level/level_map.h"
#include "platform/message_box.h"

namespace kelvarn {

namespace {

using Key = std::tuple<uint16_t, Text, int>;

// The keys run parallel to archive.entries, so an index into one serves for the other. The last
// part numbers repeats of a type and name from 0, which keeps the keys unique and pairs the second
// duplicate with the second.
std::vector<Key> Keys(const RawArchive& archive) {
    std::map<std::pair<uint16_t, Text>, int> seen;
    std::vector<Key> keys;
    for (const RawEntry& e : archive.entries) {
        const Text name = DatEntryKey(e.header.FFileName);
        keys.emplace_back(e.header.FType, name, seen[{e.header.FType, name}]++);
    }
    return keys;
}

// Cells of cellSize bytes from offset head on, counted over the longer content.
int ChangedCells(const Bytes& a, const Bytes& b, size_t head, size_t cellSize) {
    // Content no longer than the head has no cells, which also keeps the subtraction from
    // wrapping. A leftover shorter than a cell is dropped: with head 8 and cells of 2, 13 bytes
    // hold 2 cells.
    const size_t cellsA = a.size() > head ? (a.size() - head) / cellSize : 0;
    const size_t cellsB = b.size() > head ? (b.size() - head) / cellSize : 0;
    int changed = 0;
    for (size_t i = 0; i < std::max(cellsA, cellsB); ++i) {
        const auto at = [&](const Bytes& bytes) {
            return bytes.begin() + long(head + i * cellSize);
        };
        // The two bounds tests come first because the iterators are valid only for a cell that
        // both contents hold.
        if (i >= cellsA || i >= cellsB || !std::equal(at(a), at(a) + long(cellSize), at(b)))
            ++changed;
    }
    return changed;
}

std::vector<QuarlActorPtr> Actors(const Bytes& content) {
    TQuarlMap map;
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(content.size()));
    if (!content.empty()) stream->Write(content.data(), static_cast<int>(content.size()));
    // Writing left the position at the end, and the list is read from the start.
    stream->Seek(0);
    SilentMessageBox quiet;  // a damaged list is counted as it reads, without warnings
    ReadActorList(map, stream, quiet);
    return map.Actors;
}

// Actors are compared place by place, without looking for moved ones: putting a new actor before
// three distinct ones counts as 4 changes.
int ChangedActors(const Bytes& a, const Bytes& b) {
    const std::vector<QuarlActorPtr> actorsA = Actors(a), actorsB = Actors(b);
    int changed = 0;
    for (size_t i = 0; i < std::max(actorsA.size(), actorsB.size()); ++i) {
        if (i >= actorsA.size() || i >= actorsB.size()) {
            ++changed;
            continue;
        }
        const TQuarlActor &x = *actorsA[i], &y = *actorsB[i];
        // Only these four fields are compared, so contents that differ elsewhere in a record can
        // report 0 actors changed.
        if (x.ActorType != y.ActorType || x.PosX != y.PosX || x.PosY != y.PosY ||
            x.SpriteFile != y.SpriteFile)
            ++changed;
    }
    return changed;
}

std::string Describe(const RawEntry& e) {
    return std::to_string(e.header.FType) + ' ' + Utf8FromText(e.header.FFileName);
}

// ", N cells changed" with the word in the number's form.
std::string Changed(int n, const char* one, const char* many) {
    return ", " + std::to_string(n) + " " + (n == 1 ? one : many) + " changed";
}

// Both entries have the same type, as it is part of the key they were paired by, so testing the
// first one's type is enough.
std::string Changes(const RawEntry& a, const RawEntry& b) {
    std::string line = Describe(a) + ": stored " + std::to_string(a.header.FFileSize) + " -> " +
                       std::to_string(b.header.FFileSize) + ", expanded " +
                       std::to_string(a.header.FDecompressedSize) + " -> " +
                       std::to_string(b.header.FDecompressedSize);
    const Bytes contentA = EntryContent(a), contentB = EntryContent(b);
    // Entries whose raw bytes differ can still hold equal content, so this is settled before any
    // cells or actors are counted.
    if (contentA == contentB) return line + " (same content)";
    // Cells here are 2 bytes behind an 8-byte head, against single bytes behind a 2-byte head for
    // the foreground. A difference within the head alone reports 0 cells.
    if (a.header.FType == TypeCode(DatType::BackgroundPlane))
        line += Changed(ChangedCells(contentA, contentB, 8, 2), "cell", "cells");
    if (a.header.FType == TypeCode(DatType::ForegroundPlane))
        line += Changed(ChangedCells(contentA, contentB, 2, 1), "cell", "cells");
    if (a.header.FType == TypeCode(DatType::Actors))
        line += Changed(ChangedActors(contentA, contentB), "actor", "actors");
    return line;
}

}  // namespace

std::vector<std::string> DiffArchives(const RawArchive& first, const std::string& firstLabel,
                                      const RawArchive& second, const std::string& secondLabel) {
    const std::vector<Key> keysA = Keys(first), keysB = Keys(second);
    std::map<Key, size_t> indexB;
    // No index is overwritten, as the keys of one archive are unique.
    for (size_t i = 0; i < keysB.size(); ++i) indexB[keysB[i]] = i;
    std::vector<bool> paired(keysB.size(), false);
    std::vector<std::string> lines, onlyA;
    for (size_t i = 0; i < keysA.size(); ++i) {
        auto found = indexB.find(keysA[i]);
        if (found == indexB.end()) {
            // Held back so that the entries found in one archive only come after all changed
            // pairs.
            onlyA.push_back(Describe(first.entries[i]) + ": only in " + firstLabel);
            continue;
        }
        paired[found->second] = true;
        const RawEntry& b = second.entries[found->second];
        // Pairs with equal bytes give no line, and neither does a mere change of order, since
        // pairing goes by key and not by position.
        if (first.entries[i].bytes != b.bytes) lines.push_back(Changes(first.entries[i], b));
    }
    lines.insert(lines.end(), onlyA.begin(), onlyA.end());
    for (size_t i = 0; i < keysB.size(); ++i)
        if (!paired[i]) lines.push_back(Describe(second.entries[i]) + ": only in " + secondLabel);
    // Only the sizes are shown, so tails of equal length with different bytes still give a line,
    // such as 4 -> 4.
    if (first.tail != second.tail)
        lines.push_back("bytes after the last entry: " + std::to_string(first.tail.size()) +
                        " -> " + std::to_string(second.tail.size()));
    return lines;
}

}  // namespace kelvarn
