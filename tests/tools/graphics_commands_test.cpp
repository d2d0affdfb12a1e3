// `kelvarn tileset` and `kelvarn sprite` run as a user runs them: PNG files read back,
// handles, messages on standard error and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "graphics/palette.h"
#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "tests/platform/pixel_checks.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using tooltest::RunTool;
using tooltest::ToolRun;

// Gives a colour index from 0 to 15. The tile number shifts the pattern, so neighbouring tiles
// differ, and y counts double, so swapped axes show: in tile 1, (1, 0) gives 6 but (0, 1) gives 7.
int Colour(int tile, int x, int y) {
    return (tile * 5 + x + 2 * y) % 16;
}
// True marks a transparent pixel. In tile 0 that covers the whole top row and left column, where x
// * y is 0.
bool Mask(int tile, int x, int y) {
    return (tile + x * y) % 4 == 0;
}

class GraphicsCommandsTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test meets a half-made archive.
    void SetUp() override {
        ArchiveWriter archive;
        // 140 tiles of 16 x 16 fill the atlas exactly: 20 across and 7 down, 320 x 112 pixels.
        archive.AddCompressed(4, "FGTILES", testkit::BuildTileSet(140, Colour, Mask));
        // Too few bytes for a tile set; the tool must complain and still write a picture.
        archive.Add(5, "SHORT", Bytes(161, 0));
        // The same name under another type, so a lookup by name alone would find the wrong entry,
        // and asking for type 6 fails because of the type.
        archive.Add(6, "FGTILES", Bytes(10, 0));
        // Two records with offsets (-3, -16) and (4, 0). The tool prints the handles as their
        // negatives, 3 16 and -4 0.
        archive.Add(
            64, "HERO",
            testkit::BuildSpriteEntry({{8, 2, -3, -16, {{0x0F, {0xF0, 0x00}}}},
                                       {12, 1, 4, 0, {{0x00, {0, 0}}, {0x08, {0x80, 0}}}}}));
        // The last argument replaces the flag that BuildSpriteEntry writes by default; 0 brings on
        // the warning about a wrong flag.
        archive.Add(64, "ODD", testkit::BuildSpriteEntry({{8, 1, 0, 0, {{0x00, {0x00}}}}}, 0));
        ASSERT_TRUE(archive.WriteFile(path));
    }

    // Must stay declared before the two paths, whose initialisers call it.
    tooltest::ScratchDir scratch;
    const std::string path = scratch.File("game.DAT");
    const std::string png = scratch.File("out.png");
};

TEST_F(GraphicsCommandsTest, TilesetWritesTheAtlasAsRgbaPng) {
    // The lower-case name must find the entry FGTILES.
    ToolRun run = RunTool({"tileset", path, "fgtiles", "4", "-o", png});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    PixelImagePtr written = ReadPng(TextFromBytes(png));
    RecordingMessageBox messages;
    PixelImagePtr atlas = LoadTileSet(TextFromBytes(path), T("FGTILES"), 4, messages);
    ASSERT_TRUE(written);
    ASSERT_TRUE(atlas);
    // Transparent pixels keep their colour, so the comparison covers them too.
    EXPECT_EQ(atlas->ReadPixel(0, 0), 0x00000000u);
    // x 17 is column 1 of the second tile, and Mask gives 1 + 1 * 3 = 4, a multiple of 4, so alpha
    // is 0 while the colour remains.
    EXPECT_EQ(atlas->ReadPixel(17, 3), 0x0000AAAAu);  // tile 1, (1, 3): cyan, masked
    ExpectSamePixels(*written, *atlas);
}

TEST_F(GraphicsCommandsTest, TilesetWrongSizeMessageGoesToStandardErrorAndTheAtlasIsWritten) {
    // The type may also be given in hexadecimal.
    ToolRun run = RunTool({"tileset", path, "SHORT", "0x5", "-o", png});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "ERROR: tile graphics file has wrong size!\n");
    PixelImagePtr written = ReadPng(TextFromBytes(png));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width(), 320);
    EXPECT_EQ(written->Height(), 112);
    // The bottom right pixel of the last tile is still opaque black, though the entry holds only
    // 161 zero bytes.
    EXPECT_EQ(written->ReadPixel(319, 111), 0xFF000000u);
}

struct FailureCase {
    // Also serves as the test's name in googletest, so it must be unique and made of letters and
    // digits.
    const char* what;
    // Placeholders are needed because the cases are built before any fixture, and so before its
    // scratch paths exist.
    std::vector<std::string> args;  // "@" stands for the archive, "#" for the PNG path
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class GraphicsFailureTest : public GraphicsCommandsTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GraphicsFailureTest, ExitsWithStatusOneAndWritesNothing) {
    std::vector<std::string> args;
    // Only an argument that is exactly "@" or "#" is replaced; all others pass through unchanged.
    for (const std::string& a : GetParam().args)
        args.push_back(a == "@" ? path : a == "#" ? png : a);
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(png));
}

// 65540 is 65536 + 4: cut to 16 bits it would become type 4, which exists, so the case fails only
// if the range is checked. HERO has records 0 and 1, which makes index 2 the first one beyond the
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsFailureTest,
    ::testing::Values(
        FailureCase{"TilesetOfType6", {"tileset", "@", "FGTILES", "6", "-o", "#"}},
        FailureCase{"TilesetMissing", {"tileset", "@", "NONE", "4", "-o", "#"}},
        FailureCase{"TilesetBadType", {"tileset", "@", "FGTILES", "four", "-o", "#"}},
        FailureCase{"TilesetTypeOutOfRange", {"tileset", "@", "FGTILES", "65540", "-o", "#"}},
        FailureCase{"TilesetNoArchive", {"tileset", "/nonexistent.DAT", "A", "3", "-o", "#"}},
        FailureCase{"TilesetNoOutput", {"tileset", "@", "FGTILES", "4"}},
        FailureCase{"SpriteIndexBeyond", {"sprite", "@", "HERO", "--index", "2", "-o", "#"}},
        FailureCase{"SpriteMissing", {"sprite", "@", "NONE", "-o", "#"}},
        FailureCase{"SpriteBadIndex", {"sprite", "@", "HERO", "--index", "x", "-o", "#"}},
        FailureCase{"SpriteNoOutput", {"sprite", "@", "HERO"}}),
    [](const auto& info) { return std::string(info.param.what); });

struct SpriteCase {
    // Arguments added after the output path; empty tests the default record.
    std::vector<std::string> extra;
    int index;  // the record expected
    std::string out;
};
void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << "record " << c.index;
}

class SpriteCommandTest : public GraphicsCommandsTest,
                          public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteCommandTest, WritesTheRecordAndPrintsItsHandle) {
    std::vector<std::string> args = {"sprite", path, "hero", "-o", png};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
    PixelImagePtr written = ReadPng(TextFromBytes(png));
    RecordingMessageBox messages;
    // Decodes the expected record directly through the library, so a tool that picked the wrong
    // record would differ in its pixels.
    DecodedSprite sprite = DecodeSprite(TextFromBytes(path), T("HERO"), GetParam().index, messages);
    ASSERT_TRUE(written);
    ASSERT_TRUE(sprite.pixels);
    ExpectSamePixels(*written, *sprite.pixels);
}

// Without an index the tool takes record 0, and a negative index gives record 0 as well.
INSTANTIATE_TEST_SUITE_P(Indices, SpriteCommandTest,
                         ::testing::Values(SpriteCase{{}, 0, "handle 3 16\n"},
                                           SpriteCase{{"--index", "1"}, 1, "handle -4 0\n"},
                                           SpriteCase{{"--index", "-1"}, 0, "handle 3 16\n"}));

TEST_F(GraphicsCommandsTest, SpriteWarningGoesToStandardErrorAndTheSpriteIsWritten) {
    ToolRun run = RunTool({"sprite", path, "ODD", "-o", png});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "WARNING: wrong flag in sprite file\n");
    EXPECT_EQ(run.out, "handle 0 0\n");
    PixelImagePtr written = ReadPng(TextFromBytes(png));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width(), 8);
}

}  // namespace
}  // namespace kelvarn
