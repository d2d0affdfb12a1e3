// Tile sets: every 16 x 16 tile of an entry decoded with DecodePlanes under GamePalette
// and pasted into an atlas of 20 tiles to a row.
#include "graphics/tile_set.h"

#include <optional>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "graphics/palette.h"
#include "graphics/planar_decoders.h"

namespace kelvarn {

namespace {

constexpr int kTilesPerRow = 20;

// How a level's tile set type is stored: its tile count and planar options.
struct TileSetLayout {
    uint16_t count;
    uint8_t options;
};

std::optional<TileSetLayout> LayoutOf(uint16_t type) {
    if (type == TypeCode(DatType::BackgroundTiles)) return TileSetLayout{kBgTileFrames, 0};
    if (type == TypeCode(DatType::ForegroundTiles) || type == TypeCode(DatType::BonusTiles))
        return TileSetLayout{kFgTileFrames, PlanarOption::Masked | PlanarOption::InvertMask};
    return std::nullopt;
}

// A tile is 4 colour planes of 2 bytes x 16 rows, and a mask plane when masked.
int TileBytes(uint8_t options) {
    return options != 0 ? 160 : 128;
}

void WarnOfSize(const StreamPtr& stream, uint8_t options, MessageSink& warnings) {
    if (stream->Size() % TileBytes(options) != 0)
        warnings.Show(T("ERROR: tile graphics file has wrong size!"), true);
}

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
    if (const std::optional<TileSetLayout> layout = LayoutOf(type))
        atlas = DecodeTileSet(stream, layout->count, layout->options, warnings);
    stream->Close();
    return atlas;
}

bool TileSetLoads(const StreamSource& archive, const Text& name, uint16_t type,
                  MessageSink& warnings) {
    MemoryStreamPtr stream = ArchiveEntrySource(archive).Open(name, type);
    if (!stream) return false;
    const std::optional<TileSetLayout> layout = LayoutOf(type);
    if (layout) WarnOfSize(stream, layout->options, warnings);
    stream->Close();
    return layout.has_value();
}

PixelImagePtr DecodeTileSet(const StreamPtr& stream, uint16_t count, uint8_t options,
                            MessageSink& warnings) {
    if (!stream) return nullptr;
    const int tileSize = TileBytes(options);
    WarnOfSize(stream, options, warnings);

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
