// `kelvarn inspect`: one cell of a level as JSON (tile values, frames as drawn, the actors
// over it by sprite coverage and hot spot), and the cells and levels that are not there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::tooltest {
namespace {

using nlohmann::json;
using testkit::ArchiveWriter;
using testkit::LevelBuilder;

// CELLS 6 x 4 with all three sets; actors:
//   0 BIG 20 x 8, hot spot (3, 1), at (40, 20): pixels x 37-56, y 19-26
//   1 HERO 8 x 2, hot spot (3, 1), at (48, 16): pixels x 45-52, y 15-16
//   2 NOSUCH (no sprite entry) at (70, 40): cell (4, 2)
// NOBONUS 2 x 1: its bonus set is missing. NOTILES 1 x 1: no tile set at all.
std::string WriteFixture(const ScratchDir& scratch) {
    // Levels are added in the order CELLS, NOBONUS, NOTILES, and the case that names its level "1"
    // relies on this: counting from 0, it must reach NOBONUS.
    ArchiveWriter writer;
    LevelBuilder cells("CELLS");
    cells.Size(6, 4).Tiles("BG", "FG", "BONUS");
    // The last two arguments are the tile and its flag, which the expected output joins as tile |
    // flag << 9. Tile 7 with flag 3 gives 7 + 1536 = 1543, and 511 with 127 gives 65535, all 16
    // bits set.
    cells.Background(0, 0, 5).Background(1, 0, 7, 3).Background(3, 0, 511, 127);
    // One value on each side of the split between the sets: 5 is expected as bonus frame 5, 200 as
    // foreground frame 200 - 128 = 72.
    cells.Foreground(1, 0, 5).Foreground(2, 0, 200);
    cells.Actor(1, 40, 20, "BIG").Actor(2, 48, 16, "HERO").Actor(3, 70, 40, "NOSUCH");
    cells.AddTo(writer);
    LevelBuilder noBonus("NOBONUS");
    // No entry called MISSING is written below, so value 5 must report a null set and frame, while
    // 130 still resolves to foreground frame 2.
    noBonus.Size(2, 1).Tiles("BG", "FG", "MISSING").Foreground(0, 0, 5).Foreground(1, 0, 130);
    noBonus.AddTo(writer);
    LevelBuilder noTiles("NOTILES");
    noTiles.Size(1, 1).Tiles("NONE1", "NONE2", "NONE3").Background(0, 0, 5).Foreground(0, 0, 130);
    noTiles.AddTo(writer);
    auto colour = [](int tile, int, int) { return tile % 15 + 1; };
    writer.Add(3, "BG", testkit::BuildTileSet(256, colour));
    writer.Add(4, "FG", testkit::BuildTileSet(140, colour));
    writer.Add(5, "BONUS", testkit::BuildTileSet(140, colour));
    // The hot spot goes in negated, as the offset from the actor's position to the sprite's
    // corner: 40 - 3 = 37 and 20 - 1 = 19. With cells of 16 pixels, BIG covers columns 2 and 3 of
    // row 1. HERO starts at (45, 15) and crosses the cell borders at x 48 and y 16, so it touches
    // four cells, two of them in row 0.
    writer.Add(64, "BIG", testkit::SolidSpriteEntry(20, 8, -3, -1, 12));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, 9));
    const std::string path = scratch.File("inspect.DAT");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(writer.WriteFile(path));
    return path;
}

struct InspectCase {
    const char* name;
    const char* level;
    int x, y;
    const char* expected;  // the JSON object
};

const char* const kBig = R"({"index":0,"ActorType":1,"PosX":40,"PosY":20,"SpriteFile":"BIG"})";
const char* const kHero = R"({"index":1,"ActorType":2,"PosX":48,"PosY":16,"SpriteFile":"HERO"})";

// Builds the expected object as text. bgFrame, set and fgFrame are pasted in as raw JSON, so a
// caller passes null bare and a set name with its own quotes. The flag is derived from b: 1543 >>
// 9 = 3. Several actors must come already joined by commas.
std::string Cell(int x, int y, int b, const char* bgFrame, int f, const char* set,
                 const char* fgFrame, const std::string& actors = "") {
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"background\":" + std::to_string(b) + ",\"backgroundFrame\":" + bgFrame +
           ",\"flag\":" + std::to_string(b >> 9) + ",\"foreground\":" + std::to_string(f) +
           ",\"foregroundSet\":" + set + ",\"foregroundFrame\":" + fgFrame + ",\"actors\":[" +
           actors + "]}";
}

class InspectCommand : public ::testing::TestWithParam<InspectCase> {
protected:
    ScratchDir scratch;
};

TEST_P(InspectCommand, PrintsTheCell) {
    const InspectCase& c = GetParam();
    const ToolRun run = RunTool(
        {"inspect", WriteFixture(scratch), c.level, std::to_string(c.x), std::to_string(c.y)});
    ASSERT_EQ(run.status, 0) << run.err;
    // Needed before the next check: on empty output find gives npos and size() - 1 wraps to the
    // same value, so the two would compare equal.
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one line
    // Comparing parsed values ignores spacing and the order of keys, but the order within the
    // actors array still counts.
    EXPECT_EQ(json::parse(run.out), json::parse(c.expected)) << run.out;
}

// Built once: the strings of the table live as long as the test program.
const std::vector<std::string>& Expected() {
    // The cases below pick these rows by position and keep pointers into the strings, so a new row
    // belongs at the end; one put in the middle shifts the later indices.
    static const std::vector<std::string> texts = {
        Cell(0, 0, 5, "5", 0, "null", "null"),
        Cell(1, 0, 7 | 3 << 9, "7", 5, "\"bonus\"", "5"),
        Cell(2, 0, 0, "0", 200, "\"foreground\"", "72", kHero),
        Cell(3, 0, 65535, "511", 0, "null", "null", kHero),
        Cell(2, 1, 0, "0", 0, "null", "null", std::string(kBig) + "," + kHero),
        Cell(1, 1, 0, "0", 0, "null", "null"),
        Cell(4, 2, 0, "0", 0, "null", "null",
             R"({"index":2,"ActorType":3,"PosX":70,"PosY":40,"SpriteFile":"NOSUCH"})"),
        Cell(4, 1, 0, "0", 0, "null", "null"),
        Cell(0, 0, 0, "0", 5, "null", "null"),
        Cell(1, 0, 0, "0", 130, "\"foreground\"", "2"),
        Cell(0, 0, 5, "null", 130, "null", "null"),
    };
    return texts;
}

// Rows 8 and 9 serve twice: reaching NOBONUS by index or in lower case must give the same cell as
// its exact name. The lambda turns each case's name into the test's name, so names must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cells, InspectCommand,
    ::testing::Values(
        InspectCase{"PlainBackground", "CELLS", 0, 0, Expected()[0].c_str()},
        InspectCase{"FlagAndBonusTile", "CELLS", 1, 0, Expected()[1].c_str()},
        InspectCase{"ForegroundTileUnderAHotSpotEdge", "CELLS", 2, 0, Expected()[2].c_str()},
        InspectCase{"HighestTileAndFlag", "CELLS", 3, 0, Expected()[3].c_str()},
        InspectCase{"OverlappingSpritesInActorOrder", "CELLS", 2, 1, Expected()[4].c_str()},
        InspectCase{"LeftOfTheHotSpotShift", "CELLS", 1, 1, Expected()[5].c_str()},
        InspectCase{"ActorWithoutSpriteByPosition", "CELLS", 4, 2, Expected()[6].c_str()},
        InspectCase{"RightOfTheSprites", "CELLS", 4, 1, Expected()[7].c_str()},
        InspectCase{"BonusValueWithoutBonusSet", "NOBONUS", 0, 0, Expected()[8].c_str()},
        InspectCase{"ForegroundWithoutBonusSet", "NOBONUS", 1, 0, Expected()[9].c_str()},
        InspectCase{"NoTileSets", "NOTILES", 0, 0, Expected()[10].c_str()},
        InspectCase{"LevelByIndex", "1", 0, 0, Expected()[8].c_str()},
        InspectCase{"LevelNameInAnyCase", "nobonus", 1, 0, Expected()[9].c_str()}),
    [](const ::testing::TestParamInfo<InspectCase>& info) { return std::string(info.param.name); });

struct OutsideCase {
    const char* name;
    // A vector, since the number of arguments varies: the negative column needs an extra "--".
    std::vector<std::string> cell;  // level, x, y
};

class InspectOutside : public ::testing::TestWithParam<OutsideCase> {
protected:
    ScratchDir scratch;
};

TEST_P(InspectOutside, FailsWithAMessage) {
    std::vector<std::string> args = {"inspect", WriteFixture(scratch)};
    for (const std::string& a : GetParam().cell) args.push_back(a);
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
}

// CELLS has columns 0 to 5 and rows 0 to 3, so 6 and 4 are the first values outside. The "--" ends
// the options; without it "-1" could be read as an option instead of a column.
INSTANTIATE_TEST_SUITE_P(
    Cells, InspectOutside,
    ::testing::Values(OutsideCase{"RightOfTheMap", {"CELLS", "6", "0"}},
                      OutsideCase{"BelowTheMap", {"CELLS", "0", "4"}},
                      OutsideCase{"NegativeColumn", {"CELLS", "--", "-1", "0"}},
                      OutsideCase{"NoSuchLevel", {"ABSENT", "0", "0"}},
                      OutsideCase{"NotANumber", {"CELLS", "a", "0"}}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvarn::tooltest
