// Tile sets, sprites and flag digits of an export: decoded once, written once.
#include "export/shared_graphics.h"

#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "scene/level_loading.h"
#include "tiled/tsx_writer.h"

namespace kelvarn {

namespace {

// Any type other than the background and foreground codes falls through to the bonus count, as it
// does in KindOf, so callers must pass only tile set types.
int TileCountOf(uint16_t type) {
    return type == TypeCode(DatType::BackgroundTiles)
               ? kBgTileFrames
               : (type == TypeCode(DatType::ForegroundTiles) ? kFgTileFrames : kBonusTileFrames);
}

const char* KindOf(uint16_t type) {
    return type == TypeCode(DatType::BackgroundTiles)
               ? "background"
               : (type == TypeCode(DatType::ForegroundTiles) ? "foreground" : "bonus");
}

// The result is relative to the output folder, and the same string serves both for writing the
// file and as the path reported in ExportedTileset::tsx.
std::string TilesetPath(const std::string& stem, const char* extension) {
    return std::string(kTilesetsFolder) + "/" + stem + extension;
}

// Keeps the first failure of a series of writes.
void Keep(std::optional<WriteFailure>& failure, std::optional<WriteFailure> next) {
    // The argument is evaluated before the call, so the write behind next has already been tried
    // even when an earlier failure is kept.
    if (!failure && next) failure = std::move(next);
}

}  // namespace

void BinaryAlpha(PixelImage& image) {
    uint8_t* data = image.Data();
    const size_t bytes = static_cast<size_t>(image.Width()) * image.Height() * 4;
    // Each pixel takes four bytes with alpha last, so the loop touches bytes 3, 7, 11 and so on;
    // an alpha of 127 becomes 0 and 128 becomes 255.
    for (size_t i = 3; i < bytes; i += 4) data[i] = data[i] >= 128 ? 255 : 0;
}

ExportedTileset ExportTileset(const StreamSource& archive, const CatalogueEntry& entry,
                              uint16_t type, const ExportFolder* folder,
                              std::optional<WriteFailure>& failure) {
    ExportedTileset result;
    result.tileCount = TileCountOf(type);
    if (!folder) {
        WarningCollector warnings(result.warnings);
        result.loads = TileSetLoads(archive, entry.name, type, warnings);
        if (result.loads) result.tsx = TilesetPath(entry.stem, ".tsx");
        return result;
    }
    PixelImagePtr atlas;
    {
        // The inner block ends the collector before any file is written, so result.warnings covers
        // the decoding alone.
        WarningCollector warnings(result.warnings);
        atlas = LoadTileSet(archive, entry.name, type, warnings);
    }
    // A set that does not decode still returns its tile count and the warnings collected; loads
    // stays false and tsx empty.
    if (!atlas) return result;
    // Done before both the PNG is written and the image is made, so the two hold the same
    // hard-edged pixels.
    BinaryAlpha(*atlas);

    const std::string name = Utf8FromText(entry.name);
    // The atlas is named without a folder because the PNG lies beside the .tsx.
    const TiledTileset tsx =
        AtlasTileset(name, result.tileCount, {entry.stem + ".png", atlas->Width(), atlas->Height()},
                     {{"EntryName", name, ""},
                      {"EntryType", std::to_string(type), "int"},
                      {"Kind", KindOf(type), ""}});
    Keep(failure, folder->WritePicture(TilesetPath(entry.stem, ".png"), *atlas, PngFormat::Rgba));
    Keep(failure, folder->Write(TilesetPath(entry.stem, ".tsx"), TsxText(tsx)));
    // failure belongs to the caller and is not reset here: one set before the call also ends the
    // function at this point, after both writes were tried, with loads still false.
    if (failure) return result;
    result.image = CreateImage(atlas, kTileSize, kTileSize, 0, result.tileCount, 0);
    result.loads = result.image != nullptr;
    result.tsx = TilesetPath(entry.stem, ".tsx");
    return result;
}

ExportedSprite ExportSprite(const StreamSource& archive, const CatalogueEntry& entry,
                            const ExportFolder* folder, std::optional<WriteFailure>& failure) {
    ExportedSprite result;
    DecodedSprite sprite;
    {
        WarningCollector warnings(result.warnings);
        sprite = DecodeSprite(archive, entry.name, 0, warnings);
    }
    if (!sprite.pixels) return result;
    BinaryAlpha(*sprite.pixels);
    const std::string png = std::string(kSpritesFolder) + "/" + entry.stem + ".png";
    if (folder) Keep(failure, folder->WritePicture(png, *sprite.pixels, PngFormat::Rgba));
    // As in ExportTileset, a failure from an earlier call also stops here, leaving image null and
    // png empty.
    if (failure) return result;
    result.image =
        CreateImage(sprite.pixels, sprite.pixels->Width(), sprite.pixels->Height(), 0, 1, 0);
    // The handle is the negated offset: offsets of -8, -12 give a handle of 8, 12, which
    // WriteSpriteTileset later writes as HotSpotX and HotSpotY.
    if (result.image) result.image->SetHandle(-sprite.offsetX, -sprite.offsetY);
    result.png = png;
    return result;
}

std::optional<WriteFailure> WriteSpriteTileset(const ExportCatalogue& catalogue,
                                               const std::vector<ExportedSprite>& sprites,
                                               const ExportFolder& folder) {
    std::vector<TiledTile> tiles;
    for (size_t i = 0; i < sprites.size() && i < catalogue.sprites.size(); ++i) {
        const ExportedSprite& sprite = sprites[i];
        // Skipped sprites leave gaps rather than shifting later ids: if sprites 0 and 2 decode and
        // 1 does not, the ids are 0 and 2.
        if (!sprite.image) continue;
        TiledTile tile;
        tile.id = static_cast<int>(i);
        // The PNG path is relative to the output folder while the .tsx lies one folder below it,
        // hence the step up.
        tile.image = {"../" + sprite.png, sprite.image->CellWidth(), sprite.image->CellHeight()};
        tile.properties = {{"SpriteFile", Utf8FromText(catalogue.sprites[i].name), ""},
                           {"HotSpotX", std::to_string(sprite.image->HandleX()), "int"},
                           {"HotSpotY", std::to_string(sprite.image->HandleY()), "int"}};
        tiles.push_back(std::move(tile));
    }
    return folder.Write(TilesetPath(kSpritesStem, ".tsx"),
                        TsxText(CollectionTileset("sprites", std::move(tiles))));
}

PixelImagePtr FlagTilesAtlas(const Image& digits) {
    // Rounds up so that a partly filled last row gets its space: 256 tiles, for instance, would
    // take 13 rows of 20.
    const int rows = (kFlagTileCount + kAtlasColumns - 1) / kAtlasColumns;
    PixelImagePtr atlas = CreatePixelImage(kAtlasColumns * kTileSize, rows * kTileSize);
    const PixelImagePtr& source = digits.Pixels();
    if (!atlas || !source) return atlas;
    // The four digits of the overlay's 2 x 2 grid: 0, 0 above, the value's two below.
    for (int value = 0; value < kFlagTileCount; ++value) {
        // With 20 columns of 16-pixel tiles, value 47 lands in column 7, row 2, so left is 112 and
        // top is 32.
        const int left = (value % kAtlasColumns) * kTileSize,
                  top = (value / kAtlasColumns) * kTileSize;
        // The value's high and low four bits pick the lower digits: 47 is 0x2F, giving frames 0,
        // 0, 2, 15.
        const int frames[4] = {0, 0, (value >> 4) & 15, value & 15};
        for (int d = 0; d < 4; ++d) {
            // A digit missing from the image leaves its 8 x 8 quarter undrawn; the other quarters
            // are still filled.
            if (!digits.HasFrame(frames[d])) continue;
            const Image::Frame cell = digits.FrameAt(frames[d]);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const uint32_t argb = source->ReadPixel(cell.x + x, cell.y + y);
                    // Uses the threshold of BinaryAlpha: pixels from 128 up are written fully
                    // opaque, and fainter ones are not written at all.
                    if (argb >> 24 >= 128)
                        atlas->WritePixel(left + (d % 2) * 8 + x, top + (d / 2) * 8 + y,
                                          argb | 0xFF000000u);
                }
        }
    }
    return atlas;
}

std::optional<WriteFailure> WriteFlagTileset(const ImagePtr& digits, const ExportFolder& folder) {
    // Absent digits are not a failure, so an empty result does not tell the caller that the files
    // exist.
    if (!digits) return std::nullopt;
    PixelImagePtr atlas = FlagTilesAtlas(*digits);
    if (!atlas) return std::nullopt;
    const TiledTileset tsx =
        AtlasTileset("flags", kFlagTileCount,
                     {std::string(kFlagsStem) + ".png", atlas->Width(), atlas->Height()}, {});
    std::optional<WriteFailure> failure =
        folder.WritePicture(TilesetPath(kFlagsStem, ".png"), *atlas, PngFormat::Rgba);
    Keep(failure, folder.Write(TilesetPath(kFlagsStem, ".tsx"), TsxText(tsx)));
    return failure;
}

}  // namespace kelvarn
