// Tile sets: archive entries of 16 x 16 planar tiles decoded into one atlas pixel image
// of 20 tiles to a row.
#pragma once

#include <cstdint>

#include "archive/dat_entry_source.h"
#include "archive/message_sink.h"
#include "archive/stream.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// Pixels a side of a tile, and so of a map cell (actor positions are on the same grid).
constexpr int kTileSize = 16;
// Tiles of the tile sets a level names: background (type 3), foreground (type 4) and
// bonus (type 5).
constexpr int kBgTileFrames = 520;
constexpr int kFgTileFrames = 140;
constexpr int kBonusTileFrames = 140;

// Type 3: 520 unmasked tiles; types 4 and 5: 140 masked tiles. Null when the entry is
// missing or the type is another one.
PixelImagePtr LoadTileSet(const DatEntrySource& entries, const Text& name, uint16_t type,
                          MessageSink& warnings);
// The same with OpenDatEntry on the archive (a path or a stream, from its position).
PixelImagePtr LoadTileSet(const StreamSource& archive, const Text& name, uint16_t type,
                          MessageSink& warnings);
// Whether LoadTileSet gives an atlas for the entry, told without decoding a pixel: the
// entry is opened (expanded) the same way and its size checked, with the same message;
// the atlases of the three types' fixed counts are always made.
bool TileSetLoads(const StreamSource& archive, const Text& name, uint16_t type,
                  MessageSink& warnings);
// count tiles of 128 bytes (options 0) or 160 bytes (any other options) under
// GamePalette; a stream size that is no multiple of the tile size shows
// "ERROR: tile graphics file has wrong size!" on warnings and decodes all the same; tiles beyond
// the data come out opaque black. The atlas is 320 x (count / 20) * 16 pixels, so the
// tiles of a partial last row are left out. Null for a null stream, and for a count below 20 or
// above 20499, whose atlas cannot be made.
PixelImagePtr DecodeTileSet(const StreamPtr& stream, uint16_t count, uint8_t options,
                            MessageSink& warnings);

}  // namespace kelvarn
