// Tiled maps (.tmx) read back: the map's size, its tile-set references, its tile layers
// and the objects of its object layers, as Tiled saves them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/tmx_writer.h"

namespace kelvarn {

// Tiled's flags in the high bits of a gid: flipped horizontally, vertically, diagonally
// and rotated by 120 degrees (hexagonal maps).
inline constexpr uint32_t kTiledFlipBits = 0xF0000000u;

// The widest and highest map read: the most columns and rows a level holds.
inline constexpr int kTmxMaxSide = 255;

struct TmxObject {
    int id = 0;
    std::string name;
    uint32_t gid = 0;  // flip bits included; 0 for an object without a tile
    double x = 0, y = 0;
    bool isText = false;
    std::vector<TiledProperty> properties;
};

struct TmxObjectLayer {
    std::string name;
    std::vector<TmxObject> objects;  // in the file's order, the drawing order
};

struct TmxMap {
    int width = 0, height = 0;  // cells
    int tileWidth = 0, tileHeight = 0;
    std::vector<TiledTilesetRef> tilesets;  // in the file's order
    std::vector<TiledTileLayer> layers;     // gids row by row, flip bits included
    std::vector<TmxObjectLayer> objectLayers;
};

struct TmxReading {
    std::optional<TmxMap> map;
    std::string error;  // why the text is not a map that can be read; empty with a map
};

// The map of a TMX text. Layer data may be CSV or base64 (plain, zlib or gzip); layers
// and object groups inside group layers count as the map's own. Refused with a message:
// text that is not XML, a root element other than <map>, an infinite map, one wider
// or higher than kTmxMaxSide, a tile set
// embedded in the map, a layer whose data is missing, has another cell count than the
// map or another encoding.
TmxReading ReadTmx(const std::string& text);

// The value of the named property, or nullopt.
std::optional<std::string> PropertyValue(const std::vector<TiledProperty>& properties,
                                         const std::string& name);

}  // namespace kelvarn
