// Exported Tiled maps drawn by Tiled's own tmxrasterizer: the same pixels as `kelvarn
// render` wherever a tile or sprite is drawn, transparent where the render shows the clear
// colour, except inside the text boxes of actors without sprites; with the hidden flags
// layer shown, the same as `kelvarn render --flags`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "graphics/palette.h"
#include "tests/platform/pixel_checks.h"
#include "tests/tools/export_fixture.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;
using tooltest::ReadIndex;
using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolCopy;
using tooltest::ToolRun;

// Runs the exporter on an archive, draws each resulting map with tmxrasterizer and holds the
// picture against the one from the render command. A Case fills an ArchiveWriter with tile sets,
// sprites and a level; the fixture exports it, takes the level list from the index and draws each
// map twice, with hidden layers left out and then shown. TextBoxes reads from the map itself which
// areas ExpectRasterMatchesRender has to leave out. The exported PNG is compared as well, against
// the plain render only. SetUp has to find the rasterizer first, because the comparison starts it
// by its full path.
constexpr uint32_t kClear = 0xFF800080;

// The tmxrasterizer on PATH, or empty.
std::string Rasterizer() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    // Without a further colon find returns npos, which min cuts down to the length, so the last
    // directory is still tried. For /a:/b the pieces are 0 to 2 and 3 to 5, then start becomes 6
    // and the loop ends.
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/tmxrasterizer";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

struct Box {
    int x, y, width, height;
    // Left and top edges belong to the box, right and bottom edges do not: x 10 with width 5 holds
    // columns 10 to 14.
    bool Holds(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The boxes of the map's text objects.
std::vector<Box> TextBoxes(const std::string& tmx) {
    std::vector<Box> boxes;
    // Only an object whose tag ends right after height matches, with x, y, width and height side
    // by side in that order; a self-closing object is passed over. The lookahead keeps the match
    // inside one object: without it a sprite's body could run on to the text of a later object,
    // and the sprite's own box would be skipped.
    const std::regex object(
        "<object [^>]*x=\"(-?\\d+)\" y=\"(-?\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\">"
        "(?:(?!</object>)[\\s\\S])*<text");
    for (std::sregex_iterator it(tmx.begin(), tmx.end(), object), end; it != end; ++it)
        boxes.push_back(
            {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return boxes;
}

// Rasterized pixel by pixel against the render: equal and opaque, or transparent over the
// clear colour; text boxes skipped. Stops at the first pixel that differs.
void ExpectRasterMatchesRender(const PixelImage& raster, const PixelImage& render,
                               const std::vector<Box>& skip) {
    // The loops use the render's size for both pictures, so the sizes have to agree before a pixel
    // is read. A failed ASSERT leaves only this function; the caller goes on with its next
    // picture.
    ASSERT_EQ(raster.Width(), render.Width());
    ASSERT_EQ(raster.Height(), render.Height());
    int compared = 0;
    for (int y = 0; y < render.Height(); ++y)
        for (int x = 0; x < render.Width(); ++x) {
            bool skipped = false;
            for (const Box& box : skip) skipped = skipped || box.Holds(x, y);
            if (skipped) continue;
            const uint32_t got = raster.ReadPixel(x, y), want = render.ReadPixel(x, y);
            // The top byte is alpha. A fully transparent pixel is accepted only over the clear
            // colour, so a tile missing from the map still fails.
            if (got >> 24 == 0)
                ASSERT_EQ(want, kClear) << "transparent in the map at " << x << "," << y;
            else
                ASSERT_EQ(got, want) << "at " << x << "," << y;
            ++compared;
        }
    // Boxes covering the whole map would skip every pixel and let the comparison pass without
    // having looked at one.
    EXPECT_GT(compared, 0);
}

// Tile t of every set has colour t mod 15 (never white, the colour of sprite names).
int TileColour(int tile, int, int) {
    return tile % 15;
}
bool LeftHalfClear(int, int x, int) {
    return x < 8;
}
bool Ring(int, int x, int y) {
    return (x + y) % 5 == 0;
}

// The sets shift their colours by 0, 3 and 7, so tile 0 has colour 0, 3 or 7 depending on its set,
// and a tile taken from the wrong set shows up.
void AddTileSets(ArchiveWriter& writer, bool bonus = true) {
    writer.Add(3, "BG", testkit::BuildTileSet(500, TileColour));
    writer.Add(4, "FG",
               testkit::BuildTileSet(
                   140, [](int t, int, int) { return (t + 3) % 15; }, LeftHalfClear));
    if (bonus)
        writer.Add(5, "BONUS",
                   testkit::BuildTileSet(
                       140, [](int t, int, int) { return (t + 7) % 15; }, Ring));
}

// A sprite of width x height with hot spot (hx, hy): opaque colour except a transparent
// diagonal, so that the alpha and the placement both show.
testkit::Bytes HoleySprite(int width, int height, int hx, int hy, int colour) {
    testkit::SpriteRecord record;
    record.width = width;
    record.height = height;
    // Offsets lead from the hot spot to the top left corner, hence the minus. Hot spot (10, 12) on
    // a 20 x 12 sprite places it centred and wholly above the actor's position.
    record.offsetX = -hx;
    record.offsetY = -hy;
    const int rowBytes = testkit::SpriteBytesPerRow(width);
    record.planes.push_back(
        {0, testkit::PackPlane(rowBytes, height, [](int x, int y) { return x == y; })});
    // Reverses the four colour bits, bit 0 going to bit 3 and so on: colour 14 (1110) becomes 7
    // (0111), while 9 (1001) stays 9.
    const uint8_t planes = static_cast<uint8_t>(((colour & 1) << 3) | ((colour & 2) << 1) |
                                                ((colour & 4) >> 1) | ((colour & 8) >> 3));
    record.planes.push_back(
        {planes, testkit::PackPlane(rowBytes, height, [](int, int) { return true; })});
    return testkit::BuildSpriteEntry({record});
}

// QZ and GHOST, which some cases place as actors, get no entry here; they are the actors without
// sprites.
void AddSprites(ArchiveWriter& writer) {
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, 12));
    writer.Add(64, "BIG", HoleySprite(20, 12, 10, 12, 9));
    writer.Add(64, "WIDE", HoleySprite(30, 5, 0, 0, 14));
}

// Background tile col + 6 * row, flags on some cells, every kind of foreground cell.
LevelBuilder FullLevel(int width, int height) {
    LevelBuilder level("L");
    level.Size(static_cast<uint8_t>(width), static_cast<uint8_t>(height))
        .Tiles("BG", "FG", "BONUS");
    // 37 leaves 1 and 11 leaves 2 when divided by 3, so the flags are 0 wherever col and row have
    // the same remainder modulo 3. Cell (1, 0) gets 9, cell (1, 1) gets 0.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            level.Background(
                col, row, static_cast<uint16_t>((col + 6 * row) % 520),
                static_cast<uint16_t>((col * 37 + row * 11) % 3 == 0 ? 0 : (col + row) * 9 % 128));
    // The values lie on both sides of 128, with both ends of the byte range. A level needs at
    // least eight cells to show them all; a 3 x 2 level stops after 200.
    const uint8_t cells[] = {0, 1, 5, 127, 128, 200, 255, 139};
    for (int i = 0; i < width * height; ++i) level.Foreground(i % width, i / width, cells[i % 8]);
    return level;
}

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::function<void(ArchiveWriter&)> build;
    bool digits = true;  // hexdigits.png beside the tool
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"AllLayersWithActors",
         [](ArchiveWriter& w) {
             // BIG covers x 50 to 69 and y 58 to 69, WIDE covers x 58 to 87 and y 60 to 64, so the
             // two share a strip where a wrong drawing order changes pixels.
             AddTileSets(w);
             AddSprites(w);
             // Overlapping actors: the later one is drawn on top although it stands higher.
             FullLevel(8, 6)
                 .Actor(1, 16, 32, "HERO")
                 .Actor(2, 60, 70, "BIG")
                 .Actor(3, 58, 60, "WIDE")
                 .Actor(4, 90, 20, "QZ")
                 .AddTo(w);
         }},
        {"MissingTileSets",
         [](ArchiveWriter& w) {
             AddSprites(w);
             // None of the three set names has an entry in the archive, so only the sprite comes
             // from stored graphics.
             FullLevel(5, 4).Tiles("NOBG", "NOFG", "NOBONUS").Actor(1, 30, 30, "BIG").AddTo(w);
         }},
        {"ForegroundWithoutBonusSet",
         [](ArchiveWriter& w) {
             AddTileSets(w, false);
             FullLevel(8, 3).AddTo(w);
         }},
        {"ActorsAcrossTheEdges",
         [](ArchiveWriter& w) {
             AddTileSets(w);
             AddSprites(w);
             // BIG at (2, 5) starts at (-8, -7) and is cut at the left and top; WIDE at (60, 46)
             // reaches to x 89 and y 50.
             FullLevel(4, 3)
                 .Actor(1, 2, 5, "BIG")
                 .Actor(2, 60, 46, "WIDE")
                 .Actor(3, 60000, 9, "HERO")
                 .Actor(4, 40, 40, "GHOST")
                 .Actor(5, 10, 30, "")
                 .AddTo(w);
         }},
        {"SmallerThanOneTileSetRow",
         [](ArchiveWriter& w) {
             AddTileSets(w);
             AddSprites(w);
             FullLevel(3, 2).Actor(1, 20, 20, "HERO").AddTo(w);
         }},
        {"FlagsWithoutDigits",
         [](ArchiveWriter& w) {
             AddTileSets(w);
             FullLevel(6, 3).AddTo(w);
         },
         false},
        {"CompressedEntries",
         [](ArchiveWriter& w) {
             w.AddCompressed(3, "BG", testkit::BuildTileSet(300, TileColour));
             w.AddCompressed(4, "FG", testkit::BuildTileSet(140, TileColour, LeftHalfClear));
             w.AddCompressed(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, 12));
             // The level spells the names in lower case, one with a trailing space, while the
             // entries are in upper case; map and render have to resolve them alike.
             FullLevel(7, 5).Tiles("bg ", "fg", "").Compressed().Actor(1, 33, 17, "hero").AddTo(w);
         }},
    };
    return cases;
}

class ExportRasterBase : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing rasterizer fails the
    // test instead of skipping it. The offscreen platform lets the Qt program draw without a
    // display.
    void SetUp() override {
        rasterizer = Rasterizer();
        ASSERT_FALSE(rasterizer.empty()) << "tmxrasterizer (package tiled) is not installed";
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Exports the archive, then compares every level's map with its render, and with the
    // hidden layers shown against the render with flags.
    void ExpectEveryMapAsRendered(const std::string& archive, const ToolCopy& tool) {
        const std::string out = scratch.File("out");
        const ToolRun run = tool.Run({"export", archive, "-o", out, "--quiet"});
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json index = ReadIndex(out);
        ASSERT_TRUE(index.is_object());
        // An export that lists no level would otherwise pass, as the loop below would never run.
        ASSERT_FALSE(index["levels"].empty());
        for (const nlohmann::json& level : index["levels"]) {
            const std::string name = level["name"];
            SCOPED_TRACE(name);
            // Reading an absent key of a const json object is undefined, so the key is checked
            // before its value is used.
            ASSERT_TRUE(level.contains("tmx")) << level.dump();
            const std::string tmx = out + "/" + level["tmx"].get<std::string>();
            const std::vector<Box> boxes = TextBoxes(tooltest::ReadFileBytes(tmx));
            for (bool flags : {false, true}) {
                SCOPED_TRACE(flags ? "flags shown" : "flags hidden");
                const std::string render = scratch.File("render.png");
                const std::string raster = scratch.File("raster.png");
                std::vector<std::string> renderArgs = {"render", archive, name, "-o", render};
                std::vector<std::string> rasterArgs = {tmx, raster};
                if (flags) {
                    renderArgs.push_back("--flags");
                    // The option goes in front of the two file names. It shows the hidden flags
                    // layer, to which the --flags render corresponds.
                    rasterArgs.insert(rasterArgs.begin(), "--ignore-visibility");
                }
                // Both pictures reuse their file names in each round, so the exit status is
                // checked before they are read; a failed run must not leave the previous picture
                // to be compared.
                ASSERT_EQ(tool.Run(renderArgs).status, 0);
                const ToolRun drawn = RunProgram(rasterizer, rasterArgs);
                ASSERT_EQ(drawn.status, 0) << drawn.err;
                const PixelImagePtr want = ReadPng(TextFromBytes(render));
                const PixelImagePtr got = ReadPng(TextFromBytes(raster));
                ASSERT_TRUE(want && got);
                ExpectRasterMatchesRender(*got, *want, boxes);
                // The exported PNG has no flags drawn, so it is held against the plain render
                // only, and there exactly: no text boxes skipped, no transparency allowed for.
                if (!flags) {
                    const PixelImagePtr png =
                        ReadPng(TextFromBytes(out + "/" + level["png"].get<std::string>()));
                    ASSERT_TRUE(png);
                    ExpectSamePixels(*png, *want);
                }
            }
        }
    }

    // GoogleTest makes a new fixture object for each test, so the exported files of one test never
    // meet those of another.
    ScratchDir scratch;
    std::string rasterizer;
};

class ExportRaster : public ExportRasterBase, public ::testing::WithParamInterface<Case> {};

TEST_P(ExportRaster, TiledDrawsTheMapAsTheRender) {
    ArchiveWriter writer;
    GetParam().build(writer);
    const std::string archive = scratch.File("game.DAT");
    ASSERT_TRUE(writer.WriteFile(archive));
    ExpectEveryMapAsRendered(archive, ToolCopy(scratch, GetParam().digits));
}

INSTANTIATE_TEST_SUITE_P(Levels, ExportRaster, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

using ExportRasterDemo = ExportRasterBase;

TEST_F(ExportRasterDemo, TiledDrawsEveryDemoLevelAsTheRender) {
    // Reads the archive from the build directory, so it has to be built before this test runs.
    ExpectEveryMapAsRendered(KELVARN_BUILD_DIR "/demo.DAT", ToolCopy(scratch, true));
}

}  // namespace
}  // namespace kelvarn
