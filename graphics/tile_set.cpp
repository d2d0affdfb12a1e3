// Tile sets: every 16 x 16 tile of an entry decoded with DecodePlanes under GamePalette
// and pasted into an atlas of 20 tiles to a row.
#include "graphics/tile_set.h"

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "graphics/palette.h"
#include "graphics/planar_decoders.h"

namespace kelvarn {

namespace {

constexpr int kTilesPerRow = 20;

}  // namespace

PixelImagePtr LoadTileSet(const StreamSource& archive, const Text& name, uint16_t type,
                          MessageSink& warnings) {
    return LoadTileSet(ArchiveEntrySource(archive), name, type, warnings);
}

PixelImagePtr LoadTileSet(const DatEntrySource& entries, const Text& name, uint16_t type,
                          MessageSink& warnings) {
    MemoryStreamPtr stream = entries.Open(name, type);
    if (!stream) return nullptr;
    PixelImagePtr atlas;
    if (type == TypeCode(DatType::BackgroundTiles))
        atlas = DecodeTileSet(stream, kBgTileFrames, 0, warnings);
    else if (type == TypeCode(DatType::ForegroundTiles) || type == TypeCode(DatType::BonusTiles))
        atlas = DecodeTileSet(stream, kFgTileFrames,
                              PlanarOption::Masked | PlanarOption::InvertMask, warnings);
    stream->Close();
    return atlas;
}

PixelImagePtr DecodeTileSet(const StreamPtr& stream, uint16_t count, uint8_t options,
                            MessageSink& warnings) {
    if (!stream) return nullptr;
    // A tile is 4 colour planes of 2 bytes x 16 rows, and a mask plane when masked.
    const int tileSize = options != 0 ? 160 : 128;
    if (stream->Size() % tileSize != 0)
        warnings.Show(T("ERROR: tile graphics file has wrong size!"), true);

    PixelImagePtr atlas =
        CreatePixelImage(kTilesPerRow * kTileSize, count / kTilesPerRow * kTileSize);
    if (!atlas) return nullptr;
    // Tile i sits at byte i * tileSize; tiles past the data decode from the zero bytes
    // that reads at the end yield. A partial last row falls outside the atlas.
    const int shown = count / kTilesPerRow * kTilesPerRow;
    for (int i = 0; i < shown; ++i) {
        PixelImagePtr tile =
            DecodePlanes(stream, options, 2, kTileSize, tileSize * i, GamePalette());
        atlas->Paste(*tile, i % kTilesPerRow * kTileSize, i / kTilesPerRow * kTileSize);
    }
    return atlas;
}

}  // namespace kelvarn
