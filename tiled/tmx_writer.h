// Tiled maps (.tmx) written: the map's properties, its tile-set references, its tile
// layers in CSV and its object layers.
#pragma once

#include <string>

#include "tiled/tiled_map.h"

namespace kelvarn {

// The map as TMX text (format version 1.8): the tile layers first, then the object
// layers, with layer ids from 1 in that order; objects keep their ids.
std::string TmxText(const TiledMap& map);

}  // namespace kelvarn
