// kelvarn-demo-builder: writes the demo archive, the viewer's sample data, from our own
// art: three tile sets, four sprites and three levels, partly LZW-compressed.
//   kelvarn-demo-builder OUTPUT.DAT
#include <cstdio>
#include <exception>

#include "archive/dat_directory.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_levels.h"

namespace {

using namespace kelvarn;
using namespace kelvarn::demo;

testkit::ArchiveWriter BuildDemoArchive() {
    testkit::ArchiveWriter writer;
    // The background set holds only the tiles drawn (a whole number of 128-byte
    // tiles; the rest of the 520 decode black); the masked sets hold all 140.
    writer.AddCompressed(TypeCode(DatType::BackgroundTiles), kBgSetName,
                         TileSetEntry(BackgroundTileArt(), kBgTileCount, false));
    writer.Add(TypeCode(DatType::ForegroundTiles), kFgSetName,
               TileSetEntry(ForegroundTileArt(), 140, true));
    writer.AddCompressed(TypeCode(DatType::BonusTiles), kBonusSetName,
                         TileSetEntry(BonusTileArt(), 140, true));
    bool compress = true;
    for (const SpriteArt& sprite : SpriteArtList()) {
        if (compress)
            writer.AddCompressed(TypeCode(DatType::Sprite), sprite.name, SpriteEntry(sprite));
        else
            writer.Add(TypeCode(DatType::Sprite), sprite.name, SpriteEntry(sprite));
        compress = !compress;
    }
    AddDemoLevels(writer);
    return writer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarn-demo-builder OUTPUT.DAT\n");
        return 1;
    }
    try {
        if (!BuildDemoArchive().WriteFile(argv[1])) {
            std::fprintf(stderr, "kelvarn-demo-builder: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvarn-demo-builder: %s\n", e.what());
        return 1;
    }
    return 0;
}
