// Tile sets: every 16 x 16 tile of an entry decoded with DecodePlanes under GamePalette
// and pasted into an atlas of 20 tiles to a row.
#include "graphics/tile_set.h"

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "graphics/palette.h"
#include "graphics/planar_decoders.h"
#include "platform/message_box.h"

namespace kelvarn {

namespace {

constexpr int kTileSide = 16;
constexpr int kTilesPerRow = 20;

// Makes GamePalette current for the life of a decode and the default palette after it.
struct GamePaletteScope {
    GamePaletteScope() { SetPalette(GamePalette()); }
    ~GamePaletteScope() { ResetPalette(); }
    GamePaletteScope(const GamePaletteScope&) = delete;
    GamePaletteScope& operator=(const GamePaletteScope&) = delete;
};

}  // namespace

PixelImagePtr LoadTileSet(const StreamSource& archive, const Text& name, uint16_t type) {
    MemoryStreamPtr stream = OpenDatEntry(archive, name, type);
    if (!stream) return nullptr;
    PixelImagePtr atlas;
    if (type == DAT_BACKGROUND_TILES)
        atlas = DecodeTileSet(stream, 520, 0);
    else if (type == DAT_FOREGROUND_TILES || type == DAT_BONUS_TILES)
        atlas = DecodeTileSet(stream, 140, PLANAR_MASKED | PLANAR_INVERT_MASK);
    stream->Close();
    return atlas;
}

PixelImagePtr DecodeTileSet(const StreamPtr& stream, uint16_t count, uint8_t options) {
    if (!stream) return nullptr;
    // A tile is 4 colour planes of 2 bytes x 16 rows, and a mask plane when masked.
    const int tileSize = options != 0 ? 160 : 128;
    if (stream->Size() % tileSize != 0)
        ShowMessage(T("ERROR: tile graphics file has wrong size!"), true);

    GamePaletteScope palette;
    PixelImagePtr atlas =
        CreatePixelImage(kTilesPerRow * kTileSide, count / kTilesPerRow * kTileSide);
    if (!atlas) return nullptr;
    // Tile i sits at byte i * tileSize; tiles past the data decode from the zero bytes
    // that reads at the end yield. A partial last row falls outside the atlas.
    const int shown = count / kTilesPerRow * kTilesPerRow;
    for (int i = 0; i < shown; ++i) {
        PixelImagePtr tile = DecodePlanes(stream, options, 2, kTileSide, tileSize * i);
        atlas->Paste(*tile, i % kTilesPerRow * kTileSide, i / kTilesPerRow * kTileSide);
    }
    return atlas;
}

}  // namespace kelvarn
