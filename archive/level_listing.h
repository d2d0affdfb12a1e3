// The level list of an archive: its map info entries (type 0) in directory order, as
// many as a level list holds, and how many the archive has.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/dat_directory.h"

namespace kelvarn {

// The most levels that a level list holds: every viewer page and every command that
// lists levels shows at most this many, however many map info entries an archive has.
inline constexpr size_t kMaxListedLevels = 10000;

struct LevelListing {
    std::vector<DatFileEntryPtr> levels;  // the first `most` map info entries
    int64_t total = 0;                    // every map info entry of the archive
};

// One walk over the whole archive: the first `most` map info entries are kept, the rest
// only counted, so the memory is bounded whatever the archive holds. Empty when the
// archive cannot be opened; raises TDatDamageException where the chain of headers is
// broken.
LevelListing ReadLevelListing(const StreamSource& archive, size_t most);

}  // namespace kelvarn
