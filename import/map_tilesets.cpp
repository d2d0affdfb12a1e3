// Recognising a level map's tile-set references by file name, else by place, and
// finding the tile of a gid.
#include "import/map_tilesets.h"

#include <algorithm>

namespace kelvarn {

namespace {

// The part after the last slash of either kind, since a map may have been saved with Windows
// paths; a source without one is returned whole.
std::string FileName(const std::string& source) {
    const size_t slash = source.find_last_of("/\\");
    return slash == std::string::npos ? source : source.substr(slash + 1);
}

}  // namespace

const char* MapSetKindName(MapSetKind kind) {
    static const char* const names[kMapSetKinds] = {"background", "foreground", "bonus", "flags",
                                                    "sprites"};
    return names[static_cast<int>(kind)];
}

// Gives each reference a kind in two passes, by file name and then by place, and checks that the
// number ranges do not overlap. On an error, sets is empty.
MapSetRecognition RecogniseMapSets(const std::vector<TiledTilesetRef>& references,
                                   const LevelSetNames& names, const std::string& levelName) {
    MapSetRecognition result;
    // In ascending order of first gid, which both the assignment by place and the overlap check
    // depend on.
    std::vector<TiledTilesetRef> sorted = references;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const TiledTilesetRef& a, const TiledTilesetRef& b) { return a.firstGid < b.firstGid; });
    std::vector<int> kinds(sorted.size(), -1);
    bool claimed[kMapSetKinds] = {};
    for (size_t i = 0; i < sorted.size(); ++i) {
        const std::string file = FileName(sorted[i].source);
        for (int k = 0; k < kMapSetKinds; ++k)
            if (!names.files[k].empty() && file == names.files[k]) {
                if (claimed[k]) {
                    result.error = "the map uses the " +
                                   std::string(MapSetKindName(MapSetKind(k))) +
                                   " tile set twice (" + file + ")";
                    return result;
                }
                kinds[i] = k;
                claimed[k] = true;
                break;
            }
        // Checked in the first pass, so that another level's tile set is refused by name and not
        // taken by place for one of this level's.
        if (kinds[i] < 0 &&
            std::find(names.foreign.begin(), names.foreign.end(), file) != names.foreign.end()) {
            result.error = "the map uses the tile set " + file + ", which is not one of level " +
                           levelName + "'s";
            return result;
        }
    }
    // The rest by place: the next kind of the level that no name claimed.
    int next = 0;
    // If only the foreground was claimed by name and the level has all its sets, the first unnamed
    // reference becomes the background and the second the bonus set. Kinds without a file name are
    // skipped.
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (kinds[i] >= 0) continue;
        while (next < kMapSetKinds && (claimed[next] || names.files[next].empty())) ++next;
        if (next == kMapSetKinds) {
            result.error = "the map uses the tile set " + FileName(sorted[i].source) +
                           ", which is not one of level " + levelName + "'s";
            return result;
        }
        kinds[i] = next;
        claimed[next] = true;
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        const int count = names.tileCounts[kinds[i]];
        if (i > 0) {
            // A set that starts at 1 with 240 tiles ends at 240, so the next may start at 241 at
            // the earliest. An empty set still counts as one number, so two sets cannot share a
            // first gid.
            const MapSet& before = result.sets.back();
            if (sorted[i].firstGid <
                before.firstGid + static_cast<uint32_t>(std::max(before.tileCount, 1))) {
                result.error = "the tile sets " + FileName(before.source) + " and " +
                               FileName(sorted[i].source) + " overlap in the map's tile numbers";
                // Sets before the overlap were already added; they are dropped so that no partial
                // list goes with the error.
                result.sets.clear();
                return result;
            }
        }
        result.sets.push_back({sorted[i].firstGid, MapSetKind(kinds[i]), count, sorted[i].source});
    }
    return result;
}

std::string GidOutsideSets(uint32_t gid) {
    return "tile number " + std::to_string(gid) + " lies in none of the map's tile sets";
}

}  // namespace kelvarn
