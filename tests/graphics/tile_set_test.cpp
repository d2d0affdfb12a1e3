// Tile sets: entry sizes, tile placement in the atlas, masks, types and the palette, and
// what TileSetLoads tells of an entry without decoding it.
#include "graphics/tile_set.h"

#include <gtest/gtest.h>

#include <ostream>

#include "graphics/palette.h"
#include "graphics/planar_decoders.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;

const Text kWrongSize = T("ERROR: tile graphics file has wrong size!");

// A pattern that differs from tile to tile and from pixel to pixel.
int PatternColour(int tile, int x, int y) {
    return (tile * 7 + x * 3 + y) % 16;
}
bool PatternMask(int tile, int x, int y) {
    return (tile + x + 2 * y) % 3 == 0;
}

class TileSetTest : public ::testing::Test {
protected:
    // An archive holding one entry "TILES" of the type, stored plain or compressed.
    static ArchiveWriter TilesArchive(uint16_t type, const Bytes& entry, bool compressed) {
        ArchiveWriter archive;
        archive.Add(type + 1, "TILES", Bytes(7, 0x11));  // same name, other type
        if (compressed)
            archive.AddCompressed(type, "TILES", entry);
        else
            archive.Add(type, "TILES", entry);
        return archive;
    }
    // The atlas of that archive.
    PixelImagePtr Load(uint16_t type, const Bytes& entry, bool compressed = false) {
        return LoadTileSet(TilesArchive(type, entry, compressed).ToStream(), T("tiles"), type,
                           *messages);
    }
    // TileSetLoads of the same archive, with its messages apart from Load's.
    bool Loads(uint16_t type, const Bytes& entry, bool compressed = false) {
        return TileSetLoads(TilesArchive(type, entry, compressed).ToStream(), T("tiles"), type,
                            *loadsMessages);
    }

    std::shared_ptr<RecordingMessageBox> messages = std::make_shared<RecordingMessageBox>();
    std::shared_ptr<RecordingMessageBox> loadsMessages = std::make_shared<RecordingMessageBox>();
};

// Tile i of the atlas against the pattern; tiles from firstBlack on are opaque black.
void ExpectPatternTiles(const PixelImage& atlas, int count, bool masked, int firstBlack) {
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t expected = 0xFF000000;
                if (i < firstBlack) {
                    expected = GamePalette()[size_t(PatternColour(i, x, y))];
                    if (masked && PatternMask(i, x, y)) expected &= 0x00FFFFFF;
                }
                uint32_t got = atlas.ReadPixel(i % 20 * 16 + x, i / 20 * 16 + y);
                if (got != expected) {
                    ADD_FAILURE() << "tile " << i << " pixel " << x << "," << y << ": " << std::hex
                                  << got << " instead of " << expected;
                    return;
                }
            }
}

// Tile sets of the three types, through an archive entry (plain or compressed; an
// entry holds at most 65535 bytes) or decoded from a memory stream with the type's
// count and options.
enum class Via { Stream, Plain, Compressed };

struct SizeCase {
    const char* what;
    uint16_t type;
    int tilesInData;  // whole tiles of the pattern in the entry
    int extraBytes;   // zero bytes after them
    Via via;
    bool message;
    int atlasHeight;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.what;
}

class TileSetSizeTest : public TileSetTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TileSetSizeTest, DecodesTheTilesTheTypeNamesWhateverTheEntrySize) {
    const SizeCase& c = GetParam();
    const bool masked = c.type != 3;
    Bytes entry = testkit::BuildTileSet(c.tilesInData, PatternColour,
                                        masked ? testkit::TileMaskFn(PatternMask) : nullptr);
    entry.insert(entry.end(), size_t(c.extraBytes), 0x00);
    PixelImagePtr atlas =
        c.via == Via::Stream
            ? DecodeTileSet(testkit::StreamOf(entry), masked ? 140 : 520, masked ? 3 : 0, *messages)
            : Load(c.type, entry, c.via == Via::Compressed);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Width(), 320);
    EXPECT_EQ(atlas->Height(), c.atlasHeight);
    EXPECT_EQ(messages->shown.size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(messages->shown[0].first, kWrongSize);
        EXPECT_TRUE(messages->shown[0].second);
    }
    ExpectPatternTiles(*atlas, masked ? 140 : 520, masked, c.tilesInData);
    // What is told without decoding: the atlas is made, with the same messages.
    if (c.via != Via::Stream) {
        EXPECT_TRUE(Loads(c.type, entry, c.via == Via::Compressed));
        EXPECT_EQ(loadsMessages->shown, messages->shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TileSetSizeTest,
    ::testing::Values(SizeCase{"BackgroundExact", 3, 520, 0, Via::Stream, false, 416},
                      SizeCase{"ForegroundExact", 4, 140, 0, Via::Stream, false, 112},
                      SizeCase{"ForegroundOneByteTooMany", 4, 140, 1, Via::Stream, true, 112},
                      // 128 bytes are a multiple of 128: no message, one tile of data.
                      SizeCase{"BackgroundOneTile", 3, 1, 0, Via::Stream, false, 416},
                      SizeCase{"BackgroundCutInsideATile", 3, 2, 64, Via::Stream, true, 416},
                      // Missing masked tiles read a zero mask, which is opaque.
                      SizeCase{"ForegroundOneTile", 4, 1, 0, Via::Stream, false, 112},
                      SizeCase{"BackgroundEntryCompressed", 3, 511, 0, Via::Compressed, false, 416},
                      SizeCase{"BackgroundEntryPlain", 3, 300, 0, Via::Plain, false, 416},
                      SizeCase{"ForegroundEntryPlain", 4, 140, 0, Via::Plain, false, 112},
                      SizeCase{"BonusEntryCompressedTooLong", 5, 140, 33, Via::Compressed, true,
                               112}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TileSetTest, TilesRunTwentyToARow) {
    // Tile 20 all colour 5, tile 519 all colour 9, every other tile colour 0.
    auto colour = [](int tile, int, int) { return tile == 20 ? 5 : tile == 519 ? 9 : 0; };
    PixelImagePtr atlas =
        DecodeTileSet(testkit::StreamOf(testkit::BuildTileSet(520, colour)), 520, 0, *messages);
    ASSERT_TRUE(atlas);
    for (int y = 0; y < 416; ++y)
        for (int x = 0; x < 320; ++x) {
            int number = 0;
            if (x < 16 && y >= 16 && y < 32) number = 5;
            if (x >= 304 && y >= 400) number = 9;
            ASSERT_EQ(atlas->ReadPixel(x, y), GamePalette()[size_t(number)]) << x << "," << y;
        }
}

TEST_F(TileSetTest, ForegroundMaskBitOneIsTransparentWithItsColourKept) {
    // Left half of every tile masked (bit 1), colour 15 (white) everywhere.
    auto colour = [](int, int, int) { return 15; };
    auto mask = [](int, int x, int) { return x < 8; };
    PixelImagePtr atlas = Load(4, testkit::BuildTileSet(140, colour, mask));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->ReadPixel(7, 0), 0x00FFFFFFu);
    EXPECT_EQ(atlas->ReadPixel(8, 0), 0xFFFFFFFFu);
    EXPECT_EQ(atlas->ReadPixel(319 - 8, 111), 0x00FFFFFFu);
    EXPECT_EQ(atlas->ReadPixel(319, 111), 0xFFFFFFFFu);
}

TEST_F(TileSetTest, OtherTypesAndMissingEntriesGiveNullWithoutAMessage) {
    Bytes entry = testkit::BuildTileSet(20, PatternColour);
    EXPECT_FALSE(Load(6, entry));
    EXPECT_FALSE(Load(64, entry));
    ArchiveWriter archive;
    archive.Add(3, "OTHER", entry);
    EXPECT_FALSE(LoadTileSet(archive.ToStream(), T("TILES"), 3, *messages));
    EXPECT_FALSE(LoadTileSet(T("/nonexistent/archive.DAT"), T("TILES"), 3, *messages));
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_FALSE(Loads(6, entry));
    EXPECT_FALSE(Loads(64, entry));
    EXPECT_FALSE(TileSetLoads(archive.ToStream(), T("TILES"), 3, *loadsMessages));
    EXPECT_FALSE(TileSetLoads(T("/nonexistent/archive.DAT"), T("TILES"), 3, *loadsMessages));
    EXPECT_TRUE(loadsMessages->shown.empty());
}

TEST_F(TileSetTest, TilesAreDecodedUnderGamePalette) {
    PixelImagePtr atlas = Load(5, testkit::BuildTileSet(140, PatternColour, PatternMask));
    ASSERT_TRUE(atlas);
    ExpectPatternTiles(*atlas, 140, true, 140);  // decoded under GamePalette
}

TEST_F(TileSetTest, AnyNonZeroOptionsSelectTheMaskedTileSize) {
    // Options 1 (mask not inverted): 160-byte tiles, opaque where the mask bit is 1.
    Bytes data = testkit::BuildTileSet(20, PatternColour, PatternMask);
    PixelImagePtr atlas =
        DecodeTileSet(testkit::StreamOf(data), 20, OptionBits(PlanarOption::Masked), *messages);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(messages->shown.empty());
    for (int i = 0; i < 20; ++i)
        for (int x = 0; x < 16; ++x) {
            uint32_t expected = GamePalette()[size_t(PatternColour(i, x, 15))];
            if (!PatternMask(i, x, 15)) expected &= 0x00FFFFFF;
            ASSERT_EQ(atlas->ReadPixel(i * 16 + x, 15), expected) << "tile " << i << " x " << x;
        }
}

TEST_F(TileSetTest, CountsWithoutAFullRowOrTooHighGiveNullAndPartialRowsAreLeftOut) {
    Bytes data = testkit::BuildTileSet(21, PatternColour);
    EXPECT_FALSE(DecodeTileSet(nullptr, 520, 0, *messages));
    EXPECT_FALSE(DecodeTileSet(testkit::StreamOf(data), 19, 0, *messages));
    EXPECT_FALSE(DecodeTileSet(testkit::StreamOf(data), 0, 0, *messages));
    EXPECT_FALSE(DecodeTileSet(testkit::StreamOf(data), 20500, 0, *messages));
    PixelImagePtr atlas = DecodeTileSet(testkit::StreamOf(data), 21, 0, *messages);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Height(), 16);
    ExpectPatternTiles(*atlas, 20, false, 20);
}

}  // namespace
}  // namespace kelvarn
