// The entries that differ between two archives, one line each, so that a user sees what
// an import changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "import/raw_archive.h"

namespace kelvarn {

// An archive as the diff reads it: its whole entries in file order, as SplitArchive cuts
// them, walked as often as the diff needs; an entry is fetched by the place the walk
// gave it. The diff keeps a few bytes per entry, never the entries themselves.
class DiffInput {
public:
    virtual ~DiffInput() = default;
    using Visit = std::function<void(uint32_t place, uint16_t type, const Text& name)>;
    virtual void Walk(const Visit& visit) = 0;
    // The entry's 37 header bytes and stored bytes; valid until the next call.
    virtual std::span<const uint8_t> EntryBytes(uint32_t place) = 0;
    virtual RawEntry At(uint32_t place) = 0;
    // The bytes after the last whole entry.
    virtual Bytes Tail() = 0;
};

// The archive held as a RawArchive (places are indexes).
std::unique_ptr<DiffInput> RawArchiveInput(const RawArchive& archive);

// Entries are paired by type, lookup name (trimmed, upper-cased) and rank among the
// entries of that key. For each pair whose bytes differ, in the first archive's order:
//   "TYPE NAME: stored S1 -> S2, expanded E1 -> E2[, N cells changed][, N actors changed]"
// (cells for the background and foreground planes, types 1 and 2, counted over the
// longer plane; actors for the actor list, type 7, a record counting when it differs in
// type, position or sprite, or exists in one list only), "(same content)" when only the
// stored form differs; then "TYPE NAME: only in LABEL" for unpaired entries, and
// "bytes after the last entry: N1 -> N2" when those differ. Empty for equal archives.
// Each line goes to emit as it is found, in the order above; emit returning false ends
// the diff. Memory: one key per distinct (type, name) and one place per entry of second.
void DiffArchives(DiffInput& first, const std::string& firstLabel, DiffInput& second,
                  const std::string& secondLabel,
                  const std::function<bool(const std::string&)>& emit);
std::vector<std::string> DiffArchives(const RawArchive& first, const std::string& firstLabel,
                                      const RawArchive& second, const std::string& secondLabel);

}  // namespace kelvarn
