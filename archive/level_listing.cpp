// The bounded level list of an archive.
#include "archive/level_listing.h"

namespace kelvarn {

LevelListing ReadLevelListing(const StreamSource& archive, size_t most) {
    LevelListing listing;
    WalkDatDirectory(archive, TypeCode(DatType::MapInfo), [&](const DatHeader& header) {
        if (listing.levels.size() < most) listing.levels.push_back(DatEntryOf(header));
        ++listing.total;
        return true;
    });
    return listing;
}

}  // namespace kelvarn
