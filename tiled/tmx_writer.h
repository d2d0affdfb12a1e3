// Tiled maps (.tmx) and object templates (.tx) written: the map's properties, its tile-set
// references, its tile layers in CSV and its object layers.
#pragma once

#include <optional>
#include <string>

#include "tiled/tiled_map.h"

namespace kelvarn {

// The map as TMX text (format version 1.8): the tile layers first, then the object
// layers, with layer ids from 1 in that order; objects keep their ids.
std::string TmxText(const TiledMap& map);

// An object template (.tx): the tile set its object's gid counts in, when it has one, and
// the object without id and position.
std::string TemplateText(const TiledObject& object, const std::optional<TiledTilesetRef>& tileset);

}  // namespace kelvarn
