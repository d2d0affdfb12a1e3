// The whole-level picture drawn as palette indices is the RGBA picture pixel for pixel: on
// every level of the demo archive with the flag overlay, and on made levels with sprites,
// a missing sprite's name, flags and missing tile sets; pictures it cannot represent are
// drawn in RGBA; the PNG and BMP written from the indices read back as the RGBA picture.
#include "scene/level_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/dat_directory.h"
#include "archive/message_sink.h"
#include "platform/png_io.h"
#include "scene/flag_digits.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

class QuietSink : public MessageSink {
public:
    void Show(const Text&, bool) override {}
};

// The first differing pixel, or an empty string when both pictures are the same.
std::string FirstDifference(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "size " + std::to_string(a.Width()) + " x " + std::to_string(a.Height()) + " vs " +
               std::to_string(b.Width()) + " x " + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.ReadPixel(x, y) != b.ReadPixel(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

ImagePtr FlagDigits() {
    return LoadFlagDigits(TextFromBytes(KELVARN_SOURCE_DIR "/assets/hexdigits.png"), 0);
}

// The PNG that DrawLevelPng makes, read back.
PixelImagePtr PngOfLevel(const LoadedLevel& level, const ImagePtr& digits, bool flags) {
    const PngBuffer png = DrawLevelPng(level, digits, flags);
    return png.empty() ? nullptr : ReadPngMemory(png.data(), png.size());
}

// Both forms of the level's picture and its PNG drawn row by row; the indexed one must
// exist and all must match.
void ExpectIndexedAsRgba(const LoadedLevel& level, const ImagePtr& digits, bool flags,
                         const std::string& what) {
    const PixelImagePtr rgba = DrawWholeLevel(level, digits, flags);
    const IndexPicturePtr indexed = DrawWholeLevelIndexed(level, digits, flags);
    ASSERT_TRUE(rgba) << what;
    ASSERT_TRUE(indexed) << what;
    const PixelImagePtr expanded = ExpandIndexPicture(*indexed);
    ASSERT_TRUE(expanded) << what;
    EXPECT_EQ(FirstDifference(*rgba, *expanded), "") << what;
    const PixelImagePtr png = PngOfLevel(level, digits, flags);
    ASSERT_TRUE(png) << what;
    EXPECT_EQ(FirstDifference(*rgba, *png), "") << what << " (PNG)";
}

TEST(LevelPicture, IndexedEqualsRgbaOnEveryDemoLevel) {
    const Text archive = TextFromBytes(KELVARN_BUILD_DIR "/demo.DAT");
    const ImagePtr digits = FlagDigits();
    ASSERT_TRUE(digits);
    QuietSink quiet;
    const auto entries = ReadDatDirectory(archive, TypeCode(DatType::MapInfo));
    ASSERT_FALSE(entries.empty());
    for (const DatFileEntryPtr& entry : entries) {
        const LoadedLevel level = LoadLevel(archive, entry->FFileName, nullptr, 0, quiet);
        ASSERT_TRUE(level.map);
        ExpectIndexedAsRgba(level, digits, true, Utf8FromText(entry->FFileName));
    }
}

// Level FULL: 5 x 4 cells with all three tile sets, flags on some cells, an actor with a
// sprite (partly outside the picture), one whose sprite entry is missing (its name is
// drawn across two rows of cells), one far outside and one across two rows of cells. Level BARE:
// the same cells and actors without tile sets. Level FEW: the same with only the background tile
// set present (the other two are named but missing).
class LevelPictureMade : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ArchiveWriter writer;
        for (const char* name : {"FULL", "BARE", "FEW"}) {
            testkit::LevelBuilder level(name);
            level.Size(5, 4);
            if (std::string(name) == "FULL") level.Tiles("BG", "FG", "BONUS");
            if (std::string(name) == "FEW") level.Tiles("BG", "NOFG", "NOBONUS");
            for (int c = 0; c < 20; ++c) level.Background(c % 5, c / 5, c * 7 % 40, c % 3 ? 0 : c);
            level.Foreground(1, 1, 200).Foreground(2, 2, 7).Foreground(4, 3, 139);
            level.Actor(1, 70, 50, "HERO").Actor(2, 20, 30, "NOSUCH").Actor(3, 60000, 9, "HERO");
            level.Actor(4, 40, 25, "HERO");
            level.AddTo(writer);
        }
        writer.Add(3, "BG", testkit::BuildTileSet(40, [](int t, int x, int y) {
                       return (t + x / 4 + y / 4) % 16;
                   }));
        auto masked = [](int t, int x, int y) { return (t + x + y) % 16; };
        auto holes = [](int, int x, int y) { return (x + y) % 3 == 0; };
        writer.Add(4, "FG", testkit::BuildTileSet(140, masked, holes));
        writer.Add(5, "BONUS", testkit::BuildTileSet(140, masked, holes));
        writer.Add(64, "HERO", testkit::SolidSpriteEntry(24, 20, -3, -1, 12));
        ASSERT_TRUE(writer.WriteFile(BytesFromText(archive)));
    }

    LoadedLevel Load(const char* name) {
        return LoadLevel(archive, TextFromBytes(name), nullptr, 0, quiet);
    }

    tooltest::ScratchDir scratch;
    const Text archive = TextFromBytes(scratch.File("made.DAT"));
    QuietSink quiet;
};

TEST_F(LevelPictureMade, IndexedEqualsRgbaWithActorsFlagsAndMissingSets) {
    const ImagePtr digits = FlagDigits();
    ASSERT_TRUE(digits);
    for (const char* name : {"FULL", "BARE", "FEW"}) {
        const LoadedLevel level = Load(name);
        ASSERT_TRUE(level.map) << name;
        for (bool flags : {false, true})
            ExpectIndexedAsRgba(level, digits, flags, std::string(name) + (flags ? " +flags" : ""));
    }
    const LoadedLevel few = Load("FEW");
    EXPECT_TRUE(few.bgTiles);
    EXPECT_FALSE(few.fgTiles);
}

TEST_F(LevelPictureMade, TooManyColoursAreDrawnInRgba) {
    LoadedLevel level = Load("FULL");
    ASSERT_TRUE(level.map);
    // A sprite of 300 colours: more than a palette of indices holds.
    PixelImagePtr many = CreatePixelImage(30, 10, 0);
    for (int i = 0; i < 300; ++i) many->WritePixel(i % 30, i / 30, 0xFF000000u | uint32_t(i) * 97);
    level.sprites[0] = CreateImage(many, 30, 10, 0, 1, 0);
    EXPECT_FALSE(DrawWholeLevelIndexed(level, nullptr, false));
    const LevelPicture picture = DrawLevelPicture(level, nullptr, false);
    ASSERT_TRUE(picture.rgba);
    EXPECT_FALSE(picture.indexed);
    EXPECT_EQ(FirstDifference(*picture.rgba, *DrawWholeLevel(level, nullptr, false)), "");
    const PixelImagePtr png = PngOfLevel(level, nullptr, false);
    ASSERT_TRUE(png);
    EXPECT_EQ(FirstDifference(*picture.rgba, *png), "");
}

// Tiles taller than a row of cells, or hung from a handle, reach into the row below (seen
// where that row draws no tile over them: frames past the 20 of the tall background set,
// or no background set): such a level's PNG is drawn whole, and so is one whose flag
// digits are taller than half a cell.
TEST_F(LevelPictureMade, ImagesBeyondTheirRowOfCellsAreDrawnWhole) {
    PixelImagePtr tall = CreatePixelImage(16, 24 * 80, 0);
    for (int y = 0; y < tall->Height(); ++y)
        for (int x = 0; x < 16; ++x)
            tall->WritePixel(x, y, 0xFF000000u | uint32_t(y * 7 % 5) * 0x402010u);
    const ImagePtr hung = CreateImage(tall, 16, 16, 0, 80, 0);
    hung->SetHandle(0, -5);
    const struct {
        const char* what;
        const char* level;
        ImagePtr LoadedLevel::*set;
        ImagePtr image;
    } cases[] = {
        {"tall background", "FULL", &LoadedLevel::bgTiles, CreateImage(tall, 16, 24, 0, 20, 0)},
        {"tall foreground", "BARE", &LoadedLevel::fgTiles, CreateImage(tall, 16, 24, 0, 80, 0)},
        {"hung foreground", "BARE", &LoadedLevel::fgTiles, hung},
    };
    for (const auto& c : cases) {
        LoadedLevel level = Load(c.level);
        ASSERT_TRUE(level.map) << c.what;
        level.*c.set = c.image;
        ExpectIndexedAsRgba(level, nullptr, false, c.what);
    }
    PixelImagePtr digitCells = CreatePixelImage(16 * 8, 12, 0);
    for (int i = 0; i < 16 * 8 * 12; ++i)
        digitCells->WritePixel(i % 128, i / 128, i % 3 ? 0xFFFFFFFFu : 0u);
    ExpectIndexedAsRgba(Load("BARE"), CreateImage(digitCells, 8, 12, 0, 16, 0), true,
                        "tall digits");
}

}  // namespace
}  // namespace kelvarn
