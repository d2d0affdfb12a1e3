// A Tiled map: an orthogonal map of tile layers and object layers over tile sets kept in
// .tsx files of their own, as a TMX file holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiled/tiled_property.h"

namespace kelvarn {

// Tiled's flags in the high bits of a gid: flipped horizontally, vertically, diagonally
// and rotated by 120 degrees (hexagonal maps).
inline constexpr uint32_t kTiledFlipBits = 0xF0000000u;

struct TiledTilesetRef {
    uint32_t firstGid = 1;
    std::string source;  // path of the .tsx relative to the map
};

struct TiledTileLayer {
    std::string name;
    bool visible = true;
    std::vector<uint32_t> gids;  // width x height, row by row; 0 is an empty cell
};

// The text that a text object shows.
struct TiledText {
    std::string text;    // UTF-8
    int pixelSize = 16;  // the font's height in pixels
    std::string color;   // "#rrggbb"; empty: Tiled's default
};

// A tile object (gid non-zero: x, y is the bottom left of the tile's image), a text
// object (text present: x, y is the top left of the text's box) or a plain rectangle.
struct TiledObject {
    int id = 0;  // unique in the map
    std::string name;
    uint32_t gid = 0;  // flip bits included
    double x = 0, y = 0;
    double width = 0, height = 0;
    std::vector<TiledProperty> properties;
    std::optional<TiledText> text;
    std::string type;  // Tiled's object type (class); none when empty
};

struct TiledObjectLayer {
    std::string name;
    std::vector<TiledObject> objects;  // drawn in this order (draw order "index")
};

struct TiledMap {
    int width = 0, height = 0;            // cells
    int tileWidth = 16, tileHeight = 16;  // pixels
    std::vector<TiledProperty> properties;
    std::vector<TiledTilesetRef> tilesets;       // in the file's order
    std::vector<TiledTileLayer> layers;          // drawn first to last, below the objects
    std::vector<TiledObjectLayer> objectLayers;  // drawn first to last, above the tiles
};

}  // namespace kelvarn
