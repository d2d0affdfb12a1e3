// A level's Tiled map, in the layout that `kelvarn export` writes, taken back into the
// level's entries: the background and foreground planes (types 1 and 2) and the actor
// list (type 7).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "archive/warning_capture.h"
#include "import/raw_archive.h"
#include "tiled/tiled_map.h"

namespace kelvarn {

struct LevelImport {
    std::map<size_t, Bytes> contents;  // entry index in the raw archive -> new content
    int changedCells = 0;
    int changedActors = 0;
    Warnings warnings;  // shown while loading the level
    std::string error;  // why the map is refused; empty when it is taken
};

// The level whose export stem (its map's file name without .tmx) is stem, among the
// archive's map info entries; nullopt when none is.
std::optional<Text> LevelOfMapStem(const RawArchive& raw, const std::string& stem);

// The new contents of the entries of level (the name of its map info entry) in archive
// (its bytes, raw the same cut into entries) that map changes; an entry that the map
// leaves as it decodes is not among them. The map needs the tile layers background,
// foreground and flags and the object layer actors, 16 x 16 tiles and tile sets that are
// the level's (recognised as RecogniseMapSets says). A map of another size than the
// level's makes the level that size first (ResizeLevel). The cells follow ImportPlanes,
// the actors ImportActors. Refused with a message: all of that, a size that ResizeLevel
// refuses, and a change to an entry that the archive does not hold whole. The archive's
// stream errors (a damaged header chain before the level's entries) escape.
LevelImport ImportLevel(const Bytes& archive, const RawArchive& raw, const Text& level,
                        const TiledMap& map);

}  // namespace kelvarn
