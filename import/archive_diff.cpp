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

// The entries of one (type, lookup name) key: how many the first archive holds and the
// places of those of the second, in file order. Entries are paired by rank in the key.
struct KeyEntries {
    uint32_t inFirst = 0;
    // Known before the places are collected, to reserve second in one step.
    uint32_t inSecond = 0;
    // Index r holds the place of the key's entry of rank r, so its size is the number of entries
    // that can be paired.
    std::vector<uint32_t> second;
};

// Of adds an empty entry for a key it has not met. A std::map never moves its elements, so the
// references it hands out, and their addresses used as rank keys in DiffArchives, stay valid while
// further keys are added.
class KeyTable {
public:
    KeyEntries& Of(uint16_t type, const Text& name) { return keys_[{type, DatEntryKey(name)}]; }

private:
    std::map<std::pair<uint16_t, Text>, KeyEntries> keys_;
};

// Holds a reference only, so the archive must outlive this object. A place is an index into
// archive.entries.
class RawInput : public DiffInput {
public:
    explicit RawInput(const RawArchive& archive) : archive_(archive) {}
    void Walk(const Visit& visit) override {
        for (size_t i = 0; i < archive_.entries.size(); ++i)
            visit(static_cast<uint32_t>(i), archive_.entries[i].header.FType,
                  archive_.entries[i].header.FFileName);
    }
    // A view into the archive, not a copy, so comparing two entries costs no memory.
    std::span<const uint8_t> EntryBytes(uint32_t place) override {
        return archive_.entries[place].bytes;
    }
    RawEntry At(uint32_t place) override { return archive_.entries[place]; }
    Bytes Tail() override { return archive_.tail; }

private:
    const RawArchive& archive_;
};

// Cells of cellSize bytes from offset head on, counted over the longer content.
int ChangedCells(const Bytes& a, const Bytes& b, size_t head, size_t cellSize) {
    // Content no longer than head has 0 cells; without the test the unsigned subtraction would
    // wrap. A cut last cell is dropped: with head 8 and cells of 2 bytes, 13 bytes hold 2 cells.
    // Differences within the head are not counted.
    const size_t cellsA = a.size() > head ? (a.size() - head) / cellSize : 0;
    const size_t cellsB = b.size() > head ? (b.size() - head) / cellSize : 0;
    int changed = 0;
    for (size_t i = 0; i < std::max(cellsA, cellsB); ++i) {
        const auto at = [&](const Bytes& bytes) {
            return bytes.begin() + long(head + i * cellSize);
        };
        // The bounds are tested first, so std::equal only sees cells that both contents hold; a
        // cell held by one alone counts as changed.
        if (i >= cellsA || i >= cellsB || !std::equal(at(a), at(a) + long(cellSize), at(b)))
            ++changed;
    }
    return changed;
}

std::vector<QuarlActorPtr> Actors(const Bytes& content) {
    TQuarlMap map;
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(content.size()));
    if (!content.empty()) stream->Write(content.data(), static_cast<int>(content.size()));
    // Writing leaves the position at the end, and the list is read from the start.
    stream->Seek(0);
    SilentMessageBox quiet;  // a damaged list is counted as it reads, without warnings
    ReadActorList(map, stream, quiet);
    return map.Actors;
}

// Actors are compared by position in the list, so one inserted before three differing actors gives
// 4 changes. Only type, position and sprite count: contents that differ elsewhere in a record can
// give 0.
int ChangedActors(const Bytes& a, const Bytes& b) {
    const std::vector<QuarlActorPtr> actorsA = Actors(a), actorsB = Actors(b);
    int changed = 0;
    for (size_t i = 0; i < std::max(actorsA.size(), actorsB.size()); ++i) {
        if (i >= actorsA.size() || i >= actorsB.size()) {
            ++changed;
            continue;
        }
        const TQuarlActor &x = *actorsA[i], &y = *actorsB[i];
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

// Both entries have the same type, as it is part of the key that paired them, so testing a's type
// is enough. Types other than the three below get the sizes alone.
std::string Changes(const RawEntry& a, const RawEntry& b) {
    std::string line = Describe(a) + ": stored " + std::to_string(a.header.FFileSize) + " -> " +
                       std::to_string(b.header.FFileSize) + ", expanded " +
                       std::to_string(a.header.FDecompressedSize) + " -> " +
                       std::to_string(b.header.FDecompressedSize);
    const Bytes contentA = EntryContent(a), contentB = EntryContent(b);
    // Different stored bytes can expand to the same content, for example when the same data was
    // packed differently.
    if (contentA == contentB) return line + " (same content)";
    if (a.header.FType == TypeCode(DatType::BackgroundPlane))
        line += Changed(ChangedCells(contentA, contentB, 8, 2), "cell", "cells");
    if (a.header.FType == TypeCode(DatType::ForegroundPlane))
        line += Changed(ChangedCells(contentA, contentB, 2, 1), "cell", "cells");
    if (a.header.FType == TypeCode(DatType::Actors))
        line += Changed(ChangedActors(contentA, contentB), "actor", "actors");
    return line;
}

}  // namespace

// The result refers to the archive, which the caller must keep alive as long as the input is used.
std::unique_ptr<DiffInput> RawArchiveInput(const RawArchive& archive) {
    return std::make_unique<RawInput>(archive);
}

// Lines come in a fixed order: changed pairs, entries only in the first, entries only in the
// second, then the tails. Each input is walked three times and must give the same entries in the
// same order each time, or the ranks would pair the wrong ones.
void DiffArchives(DiffInput& first, const std::string& firstLabel, DiffInput& second,
                  const std::string& secondLabel,
                  const std::function<bool(const std::string&)>& emit) {
    KeyTable keys;
    first.Walk([&](uint32_t, uint16_t type, const Text& name) { ++keys.Of(type, name).inFirst; });
    // The second archive is counted first, so that each key's places take exactly their
    // room: 4 bytes per entry, without the slack of a growing vector.
    second.Walk([&](uint32_t, uint16_t type, const Text& name) { ++keys.Of(type, name).inSecond; });
    second.Walk([&](uint32_t place, uint16_t type, const Text& name) {
        KeyEntries& key = keys.Of(type, name);
        if (key.second.empty()) key.second.reserve(key.inSecond);
        key.second.push_back(place);
    });
    bool going = true;
    // Once emit returns false it is not called again. A walk cannot be broken off, so the
    // remaining visits run but skip the comparing and describing.
    const auto say = [&](const std::string& line) { going = going && emit(line); };
    // The ranks are counted afresh on every walk: rank[key] entries of it were met.
    std::map<const KeyEntries*, uint32_t> rank;
    first.Walk([&](uint32_t place, uint16_t type, const Text& name) {
        const KeyEntries& key = keys.Of(type, name);
        // The rank goes up for unpaired entries too. With a key three times in the first archive
        // and twice in the second, ranks 0 and 1 are paired and rank 2 is left for the next walk.
        const uint32_t r = rank[&key]++;
        if (!going || r >= key.second.size()) return;
        const std::span<const uint8_t> a = first.EntryBytes(place);
        const std::span<const uint8_t> b = second.EntryBytes(key.second[r]);
        // Only stored bytes decide: a pair whose headers alone differ gives no line. Entries are
        // fetched whole and expanded only once a difference is found.
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
            say(Changes(first.At(place), second.At(key.second[r])));
    });
    // Without the reset, counting would go on from the last walk and paired entries would be
    // reported as missing.
    rank.clear();
    first.Walk([&](uint32_t place, uint16_t type, const Text& name) {
        const KeyEntries& key = keys.Of(type, name);
        if (going && rank[&key]++ >= key.second.size())
            say(Describe(first.At(place)) + ": only in " + firstLabel);
    });
    rank.clear();
    second.Walk([&](uint32_t place, uint16_t type, const Text& name) {
        const KeyEntries& key = keys.Of(type, name);
        // With a key once in the first archive and three times here, ranks 1 and 2 are reported.
        if (going && rank[&key]++ >= key.inFirst)
            say(Describe(second.At(place)) + ": only in " + secondLabel);
    });
    const Bytes tailA = first.Tail(), tailB = second.Tail();
    // Tails of equal length but different bytes also give a line, with the same number on both
    // sides.
    if (tailA != tailB)
        say("bytes after the last entry: " + std::to_string(tailA.size()) + " -> " +
            std::to_string(tailB.size()));
}

std::vector<std::string> DiffArchives(const RawArchive& first, const std::string& firstLabel,
                                      const RawArchive& second, const std::string& secondLabel) {
    std::vector<std::string> lines;
    RawInput a(first), b(second);
    DiffArchives(a, firstLabel, b, secondLabel, [&](const std::string& line) {
        lines.push_back(line);
        // Returning true keeps the comparison going, so the list is complete.
        return true;
    });
    return lines;
}

}  // namespace kelvarn
