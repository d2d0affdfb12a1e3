// The tile sets of a level's Tiled map told apart: which of the map's tile-set
// references is the level's background, foreground or bonus set, the flag digits or the
// sprites, and which tile of which set a gid shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiled/tiled_map.h"

namespace kelvarn {

// In the order in which the export places them (and gives out their first gids).
enum class MapSetKind : uint8_t { Background, Foreground, Bonus, Flags, Sprites };
inline constexpr int kMapSetKinds = 5;

struct MapSet {
    uint32_t firstGid = 0;
    MapSetKind kind = MapSetKind::Background;
    int tileCount = 0;
    std::string source;
};

// What the export names the level's tile sets: the .tsx file name of each kind (empty for
// a kind the archive lacks), the tile count of each kind, and the .tsx file names of the
// archive's tile sets that are not the level's.
struct LevelSetNames {
    std::string files[kMapSetKinds];
    int tileCounts[kMapSetKinds] = {};
    std::vector<std::string> foreign;
};

struct MapSetRecognition {
    std::vector<MapSet> sets;  // ascending first gids
    std::string error;         // empty when every reference is recognised
};

// Each reference is recognised by its file name (the last part of its source path); a
// reference whose name is not the export's takes, in first-gid order, the next kind that
// no reference claims by name, in the export's order. Refused with a message: a file name
// of one of the archive's other tile sets, a name that is left over, two references of
// one kind, and first gids that overlap another set's tiles.
MapSetRecognition RecogniseMapSets(const std::vector<TiledTilesetRef>& references,
                                   const LevelSetNames& names, const std::string& levelName);

struct MapTile {
    MapSetKind kind = MapSetKind::Background;
    int frame = 0;
    bool operator==(const MapTile&) const = default;
};

// "tile number GID lies in none of the map's tile sets".
std::string GidOutsideSets(uint32_t gid);

// The tile that gid (flip bits clear) shows: nullopt for 0 (an empty cell). Refused with
// a message (in error) for a gid that lies in no set. Inline, as it runs for every cell
// of every layer that an import reads.
inline std::optional<MapTile> TileOfGid(const std::vector<MapSet>& sets, uint32_t gid,
                                        std::string& error) {
    if (gid == 0) return std::nullopt;
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        if (gid < it->firstGid) continue;
        const uint32_t frame = gid - it->firstGid;
        if (frame < static_cast<uint32_t>(it->tileCount))
            return MapTile{it->kind, static_cast<int>(frame)};
        break;
    }
    error = GidOutsideSets(gid);
    return std::nullopt;
}

// "background", "foreground", "bonus", "flags", "sprites".
const char* MapSetKindName(MapSetKind kind);

}  // namespace kelvarn
