// The entries that differ between two archives, one line each, so that a user sees what
// an import changed.
#pragma once

#include <string>
#include <vector>

#include "import/raw_archive.h"

namespace kelvarn {

// Entries are paired by type, lookup name (trimmed, upper-cased) and rank among the
// entries of that key. For each pair whose bytes differ, in the first archive's order:
//   "TYPE NAME: stored S1 -> S2, expanded E1 -> E2[, N cells changed][, N actors changed]"
// (cells for the background and foreground planes, types 1 and 2, counted over the
// longer plane; actors for the actor list, type 7, a record counting when it differs in
// type, position or sprite, or exists in one list only), "(same content)" when only the
// stored form differs; then "TYPE NAME: only in LABEL" for unpaired entries, and
// "bytes after the last entry: N1 -> N2" when those differ. Empty for equal archives.
std::vector<std::string> DiffArchives(const RawArchive& first, const std::string& firstLabel,
                                      const RawArchive& second, const std::string& secondLabel);

}  // namespace kelvarn
