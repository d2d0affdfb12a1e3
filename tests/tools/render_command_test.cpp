// `kelvarn render` run as a user runs it: the picture read back pixel by pixel, the flag
// digits from a hexdigits.png beside the binary, missing sprites as names, and the
// failures with their exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/palette.h"
#include "platform/font.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;
using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolRun;

// Every pixel of tile t of every set has colour t mod 15, never 15 (white, the colour
// of a missing sprite's name).
int TileColour(int tile, int, int) {
    return tile % 15;
}
uint32_t TileRgb(int tile) {
    return GamePalette()[static_cast<size_t>(tile % 15)] | 0xFF000000;
}
// The masked sets are transparent in the left half of each tile.
bool LeftHalfClear(int, int x, int) {
    return x < 8;
}

// Colour of digit cell d in the test's hexdigits.png; its right half is transparent.
uint32_t DigitRgb(int d) {
    return 0xFF000000u | uint32_t(0x10 + d * 9) << 16 | 0x4020u;
}

constexpr uint32_t kClear = 0xFF800080;  // red 128, green 0, blue 128
constexpr uint32_t kSpriteColour = 12;

// Level L1, 4 x 3 cells, background tile col + 4 * row everywhere except:
//   (0, 0) tile 5 with flag value 5, (1, 0) tile 1 with flag value 0x7F;
//   foreground (2, 0) = 200 (foreground tile 72), (3, 0) = 5 (bonus tile 5);
//   actor HERO at (16, 32) with hot spot (3, 1); actor QZ (no sprite entry) at (32, 16);
//   actor HERO far outside the picture.
// Level BARE: the same cells without any tile set. Level EMPTY: 0 x 0 cells.
class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter writer;
        for (const char* name : {"L1", "BARE"}) {
            LevelBuilder level(name);
            level.Size(4, 3);
            if (std::string(name) == "L1") level.Tiles("BG", "FG", "BONUS");
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) level.Background(col, row, col + 4 * row);
            level.Background(0, 0, 5, 5).Background(1, 0, 1, 0x7F);
            level.Foreground(2, 0, 200).Foreground(3, 0, 5);
            level.Actor(1, 16, 32, "HERO").Actor(2, 32, 16, "QZ").Actor(3, 60000, 9, "HERO");
            level.AddTo(writer);
        }
        LevelBuilder("EMPTY").AddTo(writer);
        writer.Add(3, "BG", testkit::BuildTileSet(40, TileColour));
        writer.Add(4, "FG", testkit::BuildTileSet(140, TileColour, LeftHalfClear));
        writer.Add(5, "BONUS", testkit::BuildTileSet(140, TileColour, LeftHalfClear));
        writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, kSpriteColour));
        ASSERT_TRUE(writer.WriteFile(archive));

        // A private copy of the tool, so that hexdigits.png beside it is the test's own.
        std::filesystem::create_directory(binDir);
        std::filesystem::copy_file(KELVARN_TOOL, tool);
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }

    // hexdigits.png beside the copied tool: 8 cells a row, 2 rows.
    void WriteDigits() {
        auto digits = CreatePixelImage(64, 16);
        for (int d = 0; d < 16; ++d)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    digits->WritePixel((d % 8) * 8 + x, (d / 8) * 8 + y,
                                       x < 4 ? DigitRgb(d) : 0x00FFFFFF);
        ASSERT_TRUE(WritePng(*digits, TextFromBytes(binDir + "/hexdigits.png")));
    }

    ToolRun Render(const std::string& level, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"render", archive, level, "-o", png};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(tool, args);
    }
    PixelImagePtr Picture() const { return ReadPng(TextFromBytes(png)); }

    ScratchDir scratch;
    const std::string archive = scratch.File("game.DAT");
    const std::string png = scratch.File("level.png");
    const std::string binDir = scratch.File("bin");
    const std::string tool = binDir + "/kelvarn";
};

struct Pixel {
    int x, y;
    uint32_t argb;
};

void ExpectPixels(const PixelImage& picture, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(picture.ReadPixel(p.x, p.y), p.argb) << "at " << p.x << "," << p.y;
}

// Pixels that do not depend on the flag overlay.
const std::vector<Pixel>& CellPixels() {
    static const std::vector<Pixel> pixels = {
        {5, 1, TileRgb(5)},
        {20, 12, TileRgb(1)},  // flagged cells, no digits over here
        {34, 1, TileRgb(2)},
        {42, 1, TileRgb(72)},  // foreground tile 72 over tile 2
        {50, 1, TileRgb(3)},
        {58, 15, TileRgb(5)},  // bonus tile 5 over tile 3
        {63, 47, TileRgb(11)},
        {0, 47, TileRgb(8)},
        {13, 31, GamePalette()[kSpriteColour]},  // the sprite's top left, from its hot spot
        {20, 32, GamePalette()[kSpriteColour]},
        {21, 32, TileRgb(9)},
        {13, 33, TileRgb(8)},
    };
    return pixels;
}

TEST_F(RenderCommand, DrawsTheWholeLevelAtScaleOne) {
    const ToolRun run = Render("L1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const PixelImagePtr picture = Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 4 * 16);
    EXPECT_EQ(picture->Height(), 3 * 16);
    ExpectPixels(*picture, CellPixels());
    ExpectPixels(*picture, {{1, 1, TileRgb(5)}, {9, 9, TileRgb(5)}});  // no overlay
}

TEST_F(RenderCommand, MissingSpriteShowsItsNameInWhite) {
    ASSERT_EQ(Render("L1").status, 0);
    const PixelImagePtr picture = Picture();
    ASSERT_TRUE(picture);
    const FontPtr font = BuiltinFont();
    int white = 0;
    for (int gy = 0; gy < font->Height(); ++gy)
        for (int gx = 0; gx < font->CharWidth(u'Q'); ++gx) {
            const bool set = font->GlyphPixel(u'Q', gx, gy);
            white += set;
            EXPECT_EQ(picture->ReadPixel(32 + gx, 16 + gy), set ? 0xFFFFFFFFu : TileRgb(6))
                << gx << "," << gy;
        }
    EXPECT_GT(white, 0);
}

TEST_F(RenderCommand, FlagsOverlayTheDigitsFromBesideTheBinary) {
    WriteDigits();
    const ToolRun run = Render("L1", {"--flags"});
    ASSERT_EQ(run.status, 0) << run.err;
    const PixelImagePtr picture = Picture();
    ASSERT_TRUE(picture);
    ExpectPixels(*picture, CellPixels());
    ExpectPixels(
        *picture,
        {
            // Flag value 5: digits 0 0 / 0 5.
            {1, 1, DigitRgb(0)},
            {9, 1, DigitRgb(0)},
            {1, 9, DigitRgb(0)},
            {9, 9, DigitRgb(5)},
            {13, 13, TileRgb(5)},  // transparent part of a digit
                                   // Flag value 0x7F: digits 0 0 / 7 F (F from the second row).
            {17, 9, DigitRgb(7)},
            {25, 9, DigitRgb(15)},
            // No flag value: no digits.
            {33, 9, TileRgb(2)},
            {1, 17, TileRgb(4)},
        });
}

TEST_F(RenderCommand, FlagsWithoutDigitImageDrawNoDigits) {
    const ToolRun run = Render("L1", {"--flags"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The warning names the folders looked in: beside the tool, then its share/kelvarn,
    // in the system's own form (backslashes on Windows).
    const std::filesystem::path bin = std::filesystem::path(binDir).make_preferred();
    const std::string share = (bin.parent_path() / "share" / "kelvarn").string();
    EXPECT_EQ(run.err, "kelvarn: warning: the flag overlay cannot be drawn: no hexdigits.png in " +
                           bin.string() + " or " + share + "\n");
    const PixelImagePtr picture = Picture();
    ASSERT_TRUE(picture);
    ExpectPixels(*picture, {{1, 1, TileRgb(5)}, {9, 9, TileRgb(5)}, {25, 9, TileRgb(1)}});
}

TEST_F(RenderCommand, AbsentTileSetsLeaveTheClearColour) {
    const ToolRun run = Render("BARE");
    ASSERT_EQ(run.status, 0) << run.err;
    const PixelImagePtr picture = Picture();
    ASSERT_TRUE(picture);
    ExpectPixels(*picture, {{0, 0, kClear},
                            {42, 1, kClear},
                            {63, 47, kClear},
                            {13, 31, GamePalette()[kSpriteColour]}});
}

TEST_F(RenderCommand, Failures) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"render", scratch.File("none.DAT"), "L1", "-o", png}, "cannot open archive"},
        {{"render", archive, "NOPE", "-o", png}, "no level NOPE"},
        {{"render", archive, "EMPTY", "-o", png}, "level has no cells"},
        {{"render", archive, "L1", "-o", scratch.File("no/such/dir.png")}, "cannot write"},
        {{"render", archive, "L1"}, "--output"},
        {{"render", archive}, "LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = RunProgram(tool, c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

TEST_F(RenderCommand, Help) {
    const ToolRun run = RunProgram(tool, {"render", "--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"ARCHIVE", "LEVEL", "--output", "--flags"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace kelvarn
