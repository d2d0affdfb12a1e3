// Fixture builders for planar data: 1-bit planes packed from a function of the pixel,
// and whole tile-set entries from a function of (tile, x, y).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvarn::testkit {

using Bytes = std::vector<uint8_t>;

// One plane of widthBytes x height bytes, row 0 first, bit 7 of a byte leftmost; bit
// (x, y) is set where the function says so.
Bytes PackPlane(int widthBytes, int height, const std::function<bool(int x, int y)>& bit);

// Colour number (0..15, bit 0 in the first plane) and mask bit of a tile's pixel.
using TileColourFn = std::function<int(int tile, int x, int y)>;
using TileMaskFn = std::function<bool(int tile, int x, int y)>;

// count 16 x 16 tiles in the tile-set layout: without a mask function 128 bytes a tile
// (colour planes bit 0..3), with one 160 bytes a tile (mask plane, then the colour
// planes). The mask bit is stored as given: in the game's masked sets 1 is transparent.
Bytes BuildTileSet(int count, const TileColourFn& colour, const TileMaskFn& mask = nullptr);

}  // namespace kelvarn::testkit
