// Tiled tile sets (.tsx) written: an atlas or a collection of images.
#pragma once

#include <string>

#include "tiled/tiled_tileset.h"

namespace kelvarn {

// The tile set as TSX text (format version 1.8): its grid, properties and atlas image,
// then its tiles, each with its properties and image.
std::string TsxText(const TiledTileset& tileset);

}  // namespace kelvarn
