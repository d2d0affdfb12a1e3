// What an archive offers to an export: its levels, tile sets and sprites, each with the
// file-name stem it is exported under.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/level_listing.h"
#include "archive/safe_names.h"
#include "archive/text.h"

namespace kelvarn {

// Folders of an export, relative to its output folder, and the fixed files in them.
inline constexpr const char* kLevelsFolder = "levels";
inline constexpr const char* kTilesetsFolder = "tilesets";
inline constexpr const char* kSpritesFolder = "sprites";
inline constexpr const char* kFlagsStem = "flags";      // in tilesets/
inline constexpr const char* kSpritesStem = "sprites";  // in tilesets/
// Tile ids of the flag tile set: one per 7-bit flag value.
inline constexpr int kFlagTileCount = 128;

struct CatalogueEntry {
    Text name;         // as stored in the archive
    std::string stem;  // file-name stem in its folder
};

// Stems are given out over the whole archive in archive order, so that an entry keeps
// its file names whichever levels an export picks.
struct ExportCatalogue {
    // The first kMaxListedLevels map info entries (type 0), archive order.
    std::vector<CatalogueEntry> levels;
    int64_t levelCount = 0;  // every map info entry, also those past the listed ones
    // The first entry of each type 3, 4 and 5 and lookup key (DatEntryKey): the one that a
    // level naming it loads.
    std::map<std::pair<uint16_t, Text>, CatalogueEntry> tilesets;
    // The first sprite entry (type 64) of each lookup key, in archive order; a sprite's
    // tile id in the sprite tile set is its index here.
    std::vector<CatalogueEntry> sprites;
    std::map<Text, size_t> spriteIndex;  // lookup key -> index in sprites
};

// The catalogue of an archive made one header at a time, in archive order: what it holds
// is bounded by kMaxListedLevels levels and one entry per tile-set and sprite key.
class CatalogueBuilder {
public:
    CatalogueBuilder();
    void Add(uint16_t type, const Text& name);
    ExportCatalogue Take() { return std::move(catalogue_); }

private:
    ExportCatalogue catalogue_;
    SafeNameSet levelStems_, tilesetStems_, spriteStems_;
};

ExportCatalogue CatalogueOf(const std::vector<DatFileEntryPtr>& directory);

}  // namespace kelvarn
