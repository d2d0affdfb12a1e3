// A level's two planes taken back from the tile layers of its Tiled map: cells that the
// map shows as the export showed them keep their values, changed cells take the value
// that the viewer draws as the map shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/lzw_encoder.h"
#include "import/map_tilesets.h"
#include "level/level_map.h"

namespace kelvarn {

// The tiles of the layers background, foreground and flags, one per cell in plane order
// (nullopt: an empty cell).
struct LayerTiles {
    std::vector<std::optional<MapTile>> background, foreground, flags;
};

struct PlaneImport {
    Bytes background, foreground;  // the entries' new content
    int changedCells = 0;          // cells whose background or foreground value changes
    std::string error;             // why the layers are refused; empty when taken
};

// shown: what the export shows of level; edited: what the map shows. The entry contents
// background and foreground (the level's type 1 and 2 entries as they decode) are
// changed only in the cells whose value changes; a content too short for its cells grows
// to its full length when a cell beyond its end changes. A changed background cell takes
// the frame of its background tile (0 for none) and the flag of its flag tile (0 for
// none), each kept as it was when its layer shows it unchanged; a changed foreground cell
// is 0 when empty, f for tile f of the bonus set, f + 128 for tile f of the foreground
// set. Refused with the cell named: a tile of a set that the layer does not hold, and a
// tile that the cell cannot hold (background tiles from 512, bonus tile 0 and tiles from
// 128).
PlaneImport ImportPlanes(const TQuarlMap& level, const Bytes& background, const Bytes& foreground,
                         const LayerTiles& shown, const LayerTiles& edited);

}  // namespace kelvarn
