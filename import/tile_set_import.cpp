// Matching atlas pixels to the game palette and packing changed tiles into planes.
#include "import/tile_set_import.h"

#include <algorithm>

#include "archive/dat_directory.h"
#include "archive/memory_stream.h"
#include "graphics/planar_decoders.h"
#include "graphics/tile_set.h"
#include "import/palette_match.h"
#include "platform/message_box.h"

namespace kelvarn {

namespace {

constexpr int kSide = 16;
constexpr int kPerRow = 20;
// One bit plane of a tile: 16 rows of 2 bytes.
constexpr int kPlaneBytes = 32;

// Compares through SamePixel, so a different colour under a transparent pixel doesn't count as a
// change. Both pictures must have the same layout, as one pair of coordinates serves for both.
bool TileUnchanged(const PixelImage& atlas, const PixelImage& decoded, int x0, int y0) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (!SamePixel(atlas.ReadPixel(x0 + x, y0 + y), decoded.ReadPixel(x0 + x, y0 + y)))
                return false;
    return true;
}

// Writes the tile at (x0, y0) of the atlas into out (tileSize bytes, zero on entry).
void EncodeTile(const PixelImage& atlas, int x0, int y0, bool masked, uint8_t* out, int& nearest) {
    // In a masked tile the mask fills the first 32 bytes and the colour planes follow it.
    uint8_t* colours = masked ? out + kPlaneBytes : out;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t argb = atlas.ReadPixel(x0 + x, y0 + y);
            // Two bytes to a row, leftmost pixel in the highest bit: pixel (10, 3) is byte 3 * 2 +
            // 1 = 7, bit 0x80 >> 2 = 0x20.
            const size_t byte = size_t(y) * 2 + size_t(x / 8);
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            // A transparent pixel sets only its mask bit; its colour bits stay 0 and it isn't
            // counted in nearest.
            if (masked && TransparentPixel(argb)) {
                out[byte] |= bit;
                continue;
            }
            bool exact = false;
            const int colour = NearestGameColour(argb, exact);
            if (!exact) ++nearest;
            // Plane k takes bit k of the colour number: colour 5 sets the pixel's bit in planes 0
            // and 2, and leaves planes 1 and 3 clear.
            for (int k = 0; k < 4; ++k)
                if ((colour >> k) & 1) colours[size_t(k) * kPlaneBytes + byte] |= bit;
        }
    }
}

}  // namespace

std::string AtlasRefusal(uint16_t type, int64_t width, int64_t height) {
    if (type != TypeCode(DatType::BackgroundTiles) && type != TypeCode(DatType::ForegroundTiles) &&
        type != TypeCode(DatType::BonusTiles))
        return "type " + std::to_string(type) + " is not a tile set (3, 4 or 5)";
    // 520 tiles make 26 rows, so 320 x 416 pixels; 140 tiles make 7 rows, so 320 x 112.
    const int shown = type == TypeCode(DatType::BackgroundTiles) ? 520 : 140;
    const int atlasWidth = kPerRow * kSide, atlasHeight = shown / kPerRow * kSide;
    if (width == atlasWidth && height == atlasHeight) return "";
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; a tile set of type " + std::to_string(type) + " is " +
           std::to_string(atlasWidth) + " x " + std::to_string(atlasHeight);
}

TileSetImport ImportTileSet(const Bytes& original, uint16_t type, const PixelImage& atlas) {
    TileSetImport result;
    result.error = AtlasRefusal(type, atlas.Width(), atlas.Height());
    if (!result.error.empty()) return result;
    // AtlasRefusal has let through only the three tile-set types, so whatever isn't background has
    // a mask.
    const bool masked = type != TypeCode(DatType::BackgroundTiles);
    const int shown = masked ? 140 : 520;
    // Five planes of 32 bytes with the mask, four without.
    const int tileSize = masked ? 160 : 128;
    const int width = atlas.Width(), height = atlas.Height();
    // Checked over the whole atlas before anything is encoded, because a background tile has no
    // mask plane to hold transparency. The first such pixel, row by row, is named.
    if (!masked) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (TransparentPixel(atlas.ReadPixel(x, y))) {
                    result.error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is transparent; background tiles (type 3) are opaque";
                    return result;
                }
    }
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(original.size()));
    if (!original.empty()) stream->Write(original.data(), static_cast<int>(original.size()));
    stream->Seek(0);
    SilentMessageBox quiet;  // the entry's own size problems stay as they are
    // Decoded with the atlas's own tile count, so that a tile lies at the same coordinates in both
    // pictures.
    PixelImagePtr decoded =
        DecodeTileSet(stream, static_cast<uint16_t>(shown),
                      masked ? PlanarOption::Masked | PlanarOption::InvertMask : 0, quiet);
    // Starting from a full copy carries over every byte that the loop below doesn't rewrite.
    result.content = original;
    // The division drops a cut last tile: 1000 bytes of type 4 give 1000 / 160 = 6 tiles, and the
    // remaining 40 bytes stay as copied.
    const int count = std::min(shown, static_cast<int>(original.size()) / tileSize);
    for (int i = 0; i < count; ++i) {
        // Tile 45 is in column 5 of row 2, so its corner is at (80, 32).
        const int x0 = i % kPerRow * kSide, y0 = i / kPerRow * kSide;
        if (TileUnchanged(atlas, *decoded, x0, y0)) continue;
        uint8_t* tile = result.content.data() + size_t(i) * size_t(tileSize);
        // EncodeTile only sets bits, so the old tile's bits must be cleared first or they would
        // mix with the new ones.
        std::fill(tile, tile + tileSize, 0);
        EncodeTile(atlas, x0, y0, masked, tile, result.nearestPixels);
        ++result.changedTiles;
    }
    return result;
}

}  // namespace kelvarn
