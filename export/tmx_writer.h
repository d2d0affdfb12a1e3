// Tiled maps (.tmx): an orthogonal map of 16 x 16 tiles with tile layers in CSV and one
// object layer, written as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/xml_text.h"

namespace kelvarn {

struct TiledTilesetRef {
    uint32_t firstGid = 1;
    std::string source;  // path of the .tsx relative to the map
};

struct TiledTileLayer {
    std::string name;
    bool visible = true;
    std::vector<uint32_t> gids;  // width x height, row by row; 0 is an empty cell
};

// A tile object (gid non-zero: x, y is the bottom left of the tile's image) or a text
// object (gid 0: x, y is the top left of the text's box).
struct TiledObject {
    std::string name;
    uint32_t gid = 0;
    int64_t x = 0, y = 0;
    int width = 0, height = 0;
    std::vector<TiledProperty> properties;
    std::string text;        // text objects: the text, UTF-8
    int textPixelSize = 16;  // text objects: the font's height in pixels
};

struct TiledMap {
    int width = 0, height = 0;  // cells
    int tileSize = 16;          // pixels
    std::vector<TiledProperty> properties;
    std::vector<TiledTilesetRef> tilesets;
    std::vector<TiledTileLayer> layers;  // drawn first to last, below the objects
    std::string objectLayerName;
    std::vector<TiledObject> objects;  // drawn in this order (draw order "index")
};

// The map as TMX text (format version 1.8): layers and objects get ids from 1 in order.
std::string TmxText(const TiledMap& map);

}  // namespace kelvarn
