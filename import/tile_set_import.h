// A tile-set entry rebuilt from an atlas picture in the layout that `kelvarn tileset`
// writes: 320 pixels wide, 20 tiles of 16 x 16 to a row.
#pragma once

#include <cstdint>
#include <string>

#include "archive/lzw_encoder.h"
#include "platform/pixel_image.h"

namespace kelvarn {

struct TileSetImport {
    Bytes content;          // the new entry content
    int nearestPixels = 0;  // opaque pixels whose colour is not in the game palette
    int changedTiles = 0;   // tiles encoded anew
    std::string error;      // why the picture is refused; empty when it is taken
};

// The entry content original of a tile set of type 3 (background), 4 (foreground) or 5
// (bonus) with the atlas's tiles in it. The atlas has the size that LoadTileSet gives
// (520 tiles for type 3, 140 for types 4 and 5). The tile count stays the entry's: a tile
// that the atlas shows as it decodes keeps its bytes, and tiles beyond the atlas and a
// cut last tile stay as they are. A changed tile is encoded planar (types 4 and 5: the
// mask plane first, bit set where alpha is below 128; then colour planes 0 to 3) with
// each opaque pixel's colour number the nearest game-palette colour (|dr|+|dg|+|db|, ties
// to the lowest number). Refused: another type, another picture size, and for type 3 a
// pixel with alpha below 128.
TileSetImport ImportTileSet(const Bytes& original, uint16_t type, const PixelImage& atlas);
// Why an atlas of width x height pixels cannot be a tile set of that type (ImportTileSet's
// refusal of another type or another picture size); empty when it can. Checked with the
// size of a PNG's header before the picture is decoded.
std::string AtlasRefusal(uint16_t type, int64_t width, int64_t height);

}  // namespace kelvarn
