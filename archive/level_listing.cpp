// The bounded level list of an archive.
#include "archive/level_listing.h"

namespace kelvarn {

LevelListing ReadLevelListing(const StreamSource& archive, size_t most,
                              const std::atomic<bool>* cancel) {
    LevelListing listing;
    // The flag is looked at once per block of headers, so a walk of millions of headers
    // stops within a few milliseconds.
    constexpr int64_t kCancelEvery = 4096;
    int64_t headers = 0;
    WalkDatDirectory(archive, 255, [&](const DatHeader& header) {
        if (header.type == TypeCode(DatType::MapInfo)) {
            if (listing.levels.size() < most) listing.levels.push_back(DatEntryOf(header));
            ++listing.total;
        }
        if (cancel && ++headers % kCancelEvery == 0 && cancel->load()) {
            listing.cancelled = true;
            return false;
        }
        return true;
    });
    return listing;
}

}  // namespace kelvarn
