// What lies in one map cell of a loaded level: its background tile and flag, its
// foreground tile and set, and the actors drawn over it. `kelvarn inspect` prints it and
// the viewer's cursor information shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/level_cell.h"
#include "scene/level_loading.h"

namespace kelvarn {

// The tile a foreground cell value f draws (Cell::Foreground): 1-127 a bonus tile
// (frame f), 128 and more a foreground tile (frame f - 128). set and image are None and
// null for f = 0 and where the level lacks that set; frame is nullopt where nothing is
// drawn (f = 0, no set, or a frame outside the set).
struct ForegroundTile {
    CellSet set = CellSet::None;  // None, Bonus or Foreground
    const ImagePtr* image = nullptr;
    std::optional<int32_t> frame;
};
ForegroundTile ForegroundTileOf(const LoadedLevel& level, uint16_t f);

// One actor over a cell: its place in the map's actor list and its fields.
struct InspectedActor {
    size_t index = 0;
    QuarlActorPtr actor;
};

// Everything about cell (x, y) of a level.
struct CellInspection {
    int32_t x = 0, y = 0;                    // column and row
    uint16_t background = 0;                 // the raw background value b
    std::optional<int32_t> backgroundFrame;  // b & 511, nullopt where nothing is drawn
    uint16_t flag = 0;                       // b >> 9
    uint16_t foreground = 0;                 // the raw foreground value f
    ForegroundTile foregroundTile;
    // In actor order: actors whose sprite (frame 0, placed by its hot spot) has an opaque
    // pixel (alpha of one half or more, as drawn) inside the cell, and actors without a
    // sprite whose position lies in the cell.
    std::vector<InspectedActor> actors;
};

// Cell (x, y) of the level; nullopt without a map or outside it.
std::optional<CellInspection> InspectCell(const LoadedLevel& level, int32_t x, int32_t y);

// "bonus", "foreground" or empty for the other sets.
const char* ForegroundSetName(CellSet set);

}  // namespace kelvarn
