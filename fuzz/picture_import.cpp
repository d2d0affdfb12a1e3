// Fuzzes the import of pictures into entries as `kelvarn import-tileset` and
// `kelvarn import-sprite` do it: byte 0 picks a tile set of type 3, 4 or 5 (bits 1-2; 3
// and above: a sprite record, bits 3-4 its index), the rest is the PNG. The size in the
// PNG's header is checked first (AtlasRefusal, SpritePictureRefusal), and only a picture
// of an accepted size is decoded, whose size must then be its header's. The import takes
// it or says why not; what it takes decodes to a picture that the import keeps as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "import/sprite_import.h"
#include "import/tile_set_import.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace {

using namespace kelvarn;

void Check(bool condition) {
    if (!condition) std::abort();
}

int Colour(int tile, int x, int y) {
    return (tile * 5 + x / 2 + y) % 16;
}
bool Mask(int tile, int x, int y) {
    return (tile + x + y) % 5 != 0;
}

// The tile set entry of the type, fewer tiles than its atlas shows.
const Bytes& TileSet(uint16_t type) {
    static const Bytes plain = testkit::BuildTileSet(45, Colour);
    static const Bytes masked = testkit::BuildTileSet(45, Colour, Mask);
    return type == 3 ? plain : masked;
}

// A record of width x height pixels: its mask and one plane of the flags, patterned.
testkit::SpriteRecord Record(int width, int height, int offsetX, int offsetY, uint8_t flags) {
    const size_t bytes = size_t(testkit::SpriteBytesPerRow(width) * height);
    testkit::SpriteRecord record{width, height, offsetX, offsetY, {{0, {}}, {flags, {}}}};
    for (size_t i = 0; i < bytes; ++i) {
        record.planes[0].data.push_back(uint8_t(i * 37 % 11 == 0 ? 0xF0 : 0));
        record.planes[1].data.push_back(uint8_t(i * 91 + flags));
    }
    return record;
}

// A sprite entry of three records of other sizes and offsets.
const Bytes& Sprite() {
    static const Bytes entry = testkit::BuildSpriteEntry({
        Record(8, 4, -2, -3, 1),
        Record(3, 9, 0, 0, 6),
        Record(17, 2, 4, -1, 8),
    });
    return entry;
}

PixelImagePtr AcceptedPicture(const uint8_t* png, size_t size, const std::string& refusal,
                              const PngSize& header) {
    if (!refusal.empty()) return nullptr;
    PixelImagePtr picture = ReadPngMemory(png, size);
    if (picture)
        Check(uint32_t(picture->Width()) == header.width &&
              uint32_t(picture->Height()) == header.height);
    return picture;
}

void ImportAtlas(uint16_t type, const uint8_t* png, size_t size, const PngSize& header) {
    const std::string refusal = AtlasRefusal(type, header.width, header.height);
    const PixelImagePtr atlas = AcceptedPicture(png, size, refusal, header);
    if (!atlas) return;
    SilentMessageBox quiet;
    const TileSetImport imported = ImportTileSet(TileSet(type), type, *atlas);
    if (!imported.error.empty()) return;
    const PixelImagePtr back =
        LoadTileSet(testkit::ArchiveWriter().Add(type, "TILES", imported.content).ToStream(),
                    u"TILES", type, quiet);
    Check(back != nullptr);
    const TileSetImport again = ImportTileSet(imported.content, type, *back);
    Check(again.error.empty() && again.changedTiles == 0 && again.content == imported.content);
}

void ImportRecord(int index, const uint8_t* png, size_t size, const PngSize& header) {
    const std::string refusal = SpritePictureRefusal(Sprite(), index, header.width, header.height);
    const PixelImagePtr picture = AcceptedPicture(png, size, refusal, header);
    if (!picture) return;
    SilentMessageBox quiet;
    const SpriteImport imported = ImportSprite(Sprite(), index, *picture);
    if (!imported.error.empty()) return;
    const DecodedSprite back =
        DecodeSprite(testkit::ArchiveWriter().Add(64, "SPRITE", imported.content).ToStream(),
                     u"SPRITE", index, quiet);
    Check(back.pixels != nullptr);
    const SpriteImport again = ImportSprite(imported.content, index, *back.pixels);
    Check(again.error.empty() && !again.changed && again.content == imported.content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t* png = data + 1;
    const size_t pngSize = size - 1;
    const std::optional<PngSize> header = PngHeaderSize(png, pngSize);
    if (!header) return 0;
    const int pick = (data[0] >> 1) & 3;
    if (pick < 3)
        ImportAtlas(uint16_t(3 + pick), png, pngSize, *header);
    else
        ImportRecord((data[0] >> 3) & 3, png, pngSize, *header);
    return 0;
}
