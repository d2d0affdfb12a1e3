// A Tiled tile set (.tsx): an atlas of equal tiles cut from one image, or a collection of
// tiles that each have an image of their own size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tiled/tiled_property.h"

namespace kelvarn {

struct TiledImage {
    std::string source;  // path of the PNG relative to the .tsx
    int width = 0, height = 0;
};

struct TiledTile {
    int id = 0;
    std::vector<TiledProperty> properties;
    TiledImage image;
};

// The orthogonal grid of a collection's tiles, in cells.
struct TiledGrid {
    int width = 1, height = 1;
};

struct TiledTileset {
    std::string name;  // UTF-8
    int tileWidth = 16, tileHeight = 16;
    int tileCount = 0;
    int columns = 0;  // tiles to a row of the atlas; 0 for a collection
    std::optional<TiledGrid> grid;
    std::vector<TiledProperty> properties;
    std::optional<TiledImage> image;  // the atlas
    std::vector<TiledTile> tiles;     // in this order; ids may have gaps
};

// Tiles to a row of this program's atlases.
constexpr int kAtlasColumns = 20;

// An atlas of tileCount tiles of 16 x 16, kAtlasColumns to a row.
TiledTileset AtlasTileset(std::string name, int tileCount, TiledImage image,
                          std::vector<TiledProperty> properties);
// A collection of the tiles on a 1 x 1 grid; its tile size is the largest image's.
TiledTileset CollectionTileset(std::string name, std::vector<TiledTile> tiles);

}  // namespace kelvarn
