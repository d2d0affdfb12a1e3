// The graphics that the levels of an export share, each decoded and written once: tile
// sets as .tsx with their PNG atlas, sprites as PNG images in one image-collection tile
// set, and the flag digits as a tile set of one tile per flag value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/stream.h"
#include "archive/warning_capture.h"
#include "export/export_folder.h"
#include "platform/image.h"
#include "tiled/export_catalogue.h"

namespace kelvarn {

// One tile set of an export. loads is false (and nothing was written) when the entry is
// missing or cannot be decoded.
struct ExportedTileset {
    bool loads = false;  // the maps name the tile set
    ImagePtr image;      // the tiles as 16 x 16 frames, hard-edged; null unless decoded
    std::string tsx;     // path relative to the output folder
    int tileCount = 0;
    Warnings warnings;  // shown while decoding, e.g. a wrong size
};

// One sprite of an export: record 0 of its entry. image is null when it does not decode.
struct ExportedSprite {
    ImagePtr image;   // hard-edged, handle at the hot spot
    std::string png;  // path relative to the output folder
    Warnings warnings;
};

// Decodes the tile set (type 3, 4 or 5) and writes tilesets/STEM.png and STEM.tsx. A
// write that fails is returned as failure, the tile set then counts as missing. Without a
// folder nothing is written and no pixel decoded: loads is what TileSetLoads tells, image
// stays null.
ExportedTileset ExportTileset(const StreamSource& archive, const CatalogueEntry& entry,
                              uint16_t type, const ExportFolder* folder,
                              std::optional<WriteFailure>& failure);

// Decodes the sprite and writes sprites/STEM.png (nothing without a folder).
ExportedSprite ExportSprite(const StreamSource& archive, const CatalogueEntry& entry,
                            const ExportFolder* folder, std::optional<WriteFailure>& failure);

// tilesets/sprites.tsx: one tile per decoded sprite, tile id = catalogue index, with the
// properties SpriteFile, HotSpotX, HotSpotY (the point placed on the actor's position).
std::optional<WriteFailure> WriteSpriteTileset(const ExportCatalogue& catalogue,
                                               const std::vector<ExportedSprite>& sprites,
                                               const ExportFolder& folder);

// tilesets/flags.png and flags.tsx: tile v shows the digits 0, 0 / v >> 4, v & 15 of the
// 8 x 8 digit cells as the flag overlay draws them. Nothing when digits is absent.
std::optional<WriteFailure> WriteFlagTileset(const ImagePtr& digits, const ExportFolder& folder);
// The atlas of that tile set: 20 tiles to a row, alpha 0 where nothing is drawn.
PixelImagePtr FlagTilesAtlas(const Image& digits);

// Every alpha of 128 or more becomes 255 and every other 0, colours kept: the pixels
// that the drawing layer's alpha test draws, in a form that blending draws the same.
void BinaryAlpha(PixelImage& image);

}  // namespace kelvarn
