// `kelvarn import-tileset` and `kelvarn diff` run as a user runs them: tile sets back into
// new archives, what stays byte for byte, the refusals, and the listed differences.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/palette.h"
#include "graphics/tile_set.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;
using tooltest::ReadFileBytes;
using tooltest::RunTool;
using tooltest::ToolRun;

// Gives a colour index from 0 to 15 that changes with the tile and along both axes.
int Colour(int tile, int x, int y) {
    return (tile * 3 + x + y) % 16;
}
// True marks a transparent pixel: every fifth diagonal, starting at another place in each tile.
bool Mask(int tile, int x, int y) {
    return (tile + x + y) % 5 == 0;
}

// Returned by value, so a test can chain further edits onto it without touching the level that
// SetUp writes.
LevelBuilder Level() {
    return LevelBuilder("LEVEL1")
        .Size(4, 3)
        .Tiles("BG", "FG", "BONUS")
        .Background(1, 1, 7, 2)
        .Foreground(2, 0, 130)
        .Actor(1, 16, 32, "HERO")
        .SpriteNames({"HERO"});
}

// A level, a compressed masked set of 140 tiles and a plain background set of 30 tiles
// (fewer than its atlas shows), an extra entry when asked, and stray bytes after the last
// entry.
Bytes Archive(const LevelBuilder& level, bool extra = false) {
    ArchiveWriter writer;
    level.AddTo(writer);
    writer.AddCompressed(4, "FG", testkit::BuildTileSet(140, Colour, Mask));
    writer.Add(3, "BG", testkit::BuildTileSet(30, Colour));
    if (extra) writer.Add(64, "EXTRA", {1});
    // These bytes belong to no entry; an import has to carry them over for the archives to compare
    // equal.
    writer.AddRaw({1, 2, 3});
    return writer.Build();
}

class ImportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The archive is already complete, so it goes through an empty writer as raw bytes just to
        // reach the disk.
        ASSERT_TRUE(ArchiveWriter().AddRaw(Archive(Level())).WriteFile(archive_));
    }
    // Exports the tile set as PNG and reads the picture back.
    PixelImagePtr Atlas(const std::string& name, const std::string& type) {
        const std::string png = dir_.File(name + ".png");
        // EXPECT rather than ASSERT, because googletest's ASSERT macros work only in functions
        // that return void.
        EXPECT_EQ(RunTool({"tileset", archive_, name, type, "-o", png}).status, 0);
        return ReadPng(TextFromBytes(png));
    }
    // Each call overwrites the same edited.png and names the same NEW.DAT, so a test that imports
    // twice must check the first result before the second call.
    ToolRun Import(const std::string& name, const std::string& type, const PixelImage& atlas) {
        const std::string png = dir_.File("edited.png");
        EXPECT_TRUE(WritePng(atlas, TextFromBytes(png)));
        return RunTool({"import-tileset", archive_, name, type, png, "-o", output_});
    }

    // Declared first because both paths below are made from it.
    tooltest::ScratchDir dir_;
    const std::string archive_ = dir_.File("GAME.DAT");
    const std::string output_ = dir_.File("NEW.DAT");
};

TEST_F(ImportCommandsTest, UnchangedAtlasGivesTheSameArchive) {
    // FG checks that a compressed entry keeps its stored bytes. BG has only 30 tiles, so the atlas
    // places beyond them must neither count as changes nor lengthen the entry.
    for (const auto& [name, type] : {std::pair{"FG", "4"}, std::pair{"BG", "3"}}) {
        ToolRun run = Import(name, type, *Atlas(name, type));
        ASSERT_EQ(run.status, 0) << name << ' ' << run.err;
        EXPECT_EQ(run.err, "") << name;
        EXPECT_EQ(run.out, std::string(name) + ": 0 tiles changed\n");
        EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_)) << name;
        EXPECT_EQ(RunTool({"diff", archive_, output_}).out, "") << name;
    }
}

TEST_F(ImportCommandsTest, EditedAtlasDecodesToTheEditedPixels) {
    PixelImagePtr atlas = Atlas("FG", "4");
    // The palette value gets full alpha here, since the atlas pixels carry alpha in the top byte.
    const uint32_t blue = GamePalette()[9] | 0xFF000000u;
    atlas->WritePixel(16 + 3, 4, blue);             // tile 1
    atlas->WritePixel(32 + 5, 6, 0x00000000u);      // tile 2: transparent
    // Not a palette colour, so the import must warn about one pixel and store the nearest colour,
    // which is blue.
    atlas->WritePixel(48 + 1, 1, blue - 0x010101);  // tile 3: next to blue
    ToolRun run = Import("FG", "4", *atlas);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "FG: 3 tiles changed\n");
    EXPECT_NE(run.err.find("1 pixels of"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nearest colour"), std::string::npos) << run.err;

    SilentMessageBox quiet;
    PixelImagePtr back = LoadTileSet(TextFromBytes(output_), u"FG", 4, quiet);
    ASSERT_NE(back, nullptr);
    // From here on atlas is the expected result: the pixel beside blue was imported as blue
    // itself. This must come after the import, or the warning would have nothing to report.
    atlas->WritePixel(48 + 1, 1, blue);
    for (int y = 0; y < atlas->Height(); ++y)
        for (int x = 0; x < atlas->Width(); ++x) {
            const uint32_t want = atlas->ReadPixel(x, y), got = back->ReadPixel(x, y);
            // Alpha below 0x80 counts as transparent. For such pixels only the transparency is
            // compared, not the colour; the others must match in all 32 bits.
            if ((want >> 24) < 0x80) {
                ASSERT_LT(got >> 24, 0x80u) << x << ',' << y;
            } else {
                ASSERT_EQ(got, want) << x << ',' << y;
            }
        }
    ToolRun diff = RunTool({"diff", archive_, output_});
    // rfind with position 0 matches only at the start of the text, so FG has to be the first entry
    // listed.
    EXPECT_EQ(diff.out.rfind("4 FG: stored ", 0), 0u) << diff.out;
    // One line break means one differing entry: BG, the level and the stray bytes are untouched.
    EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), 1) << diff.out;
}

// The atlas comes from the set FG of type 4 unless name is BG.
struct Refusal {
    const char* what;
    // NONE is imported with the atlas of FG, so the picture is a valid one and only the name is at
    // fault.
    const char* name;
    const char* type;
    // May be empty, in which case the atlas goes in unedited.
    std::function<void(PixelImage&)> edit;
    // A part of the expected error text, not the whole of it.
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class ImportRefusal : public ImportCommandsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ImportRefusal, LeavesNothingUnderTheNewName) {
    const Refusal& r = GetParam();
    const bool background = std::string(r.name) == "BG";
    PixelImagePtr atlas = background ? Atlas("BG", "3") : Atlas("FG", "4");
    // Calling an empty std::function would throw, hence the test first.
    if (r.edit) r.edit(*atlas);
    ToolRun run = Import(r.name, r.type, *atlas);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output_));
}

// BG was built without a mask, so it has nowhere to keep transparency and one clear pixel is
// enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusal,
    ::testing::Values(
        Refusal{"transparency in a background set", "BG", "3",
                [](PixelImage& a) { a.WritePixel(2, 3, 0); }, "pixel (2, 3) is transparent"},
        Refusal{"another picture size", "FG", "4", [](PixelImage& a) { a = PixelImage(320, 16); },
                "the picture is 320 x 16 pixels; a tile set of type 4 is 320 x 112"},
        Refusal{"a tile set that is not there", "NONE", "5", nullptr, "no tile set NONE"}));

TEST_F(ImportCommandsTest, DiffCountsChangedCellsAndActors) {
    // One background cell gains tile 3 and another keeps tile 7 but goes from flag 2 to 4, so a
    // change of flag alone counts as a changed cell. One foreground cell and one actor are added.
    const LevelBuilder edited = Level()
                                    .Background(0, 0, 3)
                                    .Background(1, 1, 7, 4)
                                    .Foreground(3, 2, 5)
                                    .Actor(2, 48, 16, "HERO");
    // No import runs here; the second archive is built directly, with the extra entry that only it
    // contains.
    ASSERT_TRUE(ArchiveWriter().AddRaw(Archive(edited, true)).WriteFile(output_));
    ToolRun run = RunTool({"diff", archive_, output_});
    ASSERT_EQ(run.status, 0) << run.err;
    // The planes keep their sizes because the level does: the foreground is 2 + 4 * 3 = 14 bytes.
    // The new actor adds a record of 44 + 5 = 49 bytes, which takes the list from 51 to 100.
    EXPECT_EQ(run.out,
              "1 LEVEL1: stored 32 -> 32, expanded 0 -> 0, 2 cells changed\n"
              "2 LEVEL1: stored 14 -> 14, expanded 0 -> 0, 1 cell changed\n"
              "7 LEVEL1: stored 51 -> 100, expanded 0 -> 0, 1 actor changed\n"
              "64 EXTRA: only in " +
                  output_ + "\n");
}

}  // namespace
}  // namespace kelvarn
