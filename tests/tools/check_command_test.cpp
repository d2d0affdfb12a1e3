// `kelvarn check`: one finding per problem a level of the archive has, exit status 1
// when there is any, the JSON form, one level alone, a damaged archive.
#include <gtest/gtest.h>

#include <functional>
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

using testkit::ArchiveWriter;
using testkit::LevelBuilder;

// A 4 x 3 level that has everything it names: tile sets BG, FG, BONUS and sprite HERO.
LevelBuilder GoodLevel(const std::string& name = "LEVEL1") {
    // This level is the baseline the damage cases start from. It must give no finding of its own,
    // so that one change to it can be expected to give exactly one.
    LevelBuilder level(name);
    // Cells are 16 pixels square, so 4 x 3 cells make a map of 64 x 48 pixels and the actor at
    // (16, 32) lies inside it. Foreground value 5 is below 128 and so a bonus tile, while 130 is
    // not, which puts both the FG and the BONUS set to use.
    level.Size(4, 3)
        .Tiles("BG", "FG", "BONUS")
        .Background(1, 1, 7)
        .Foreground(2, 1, 130)
        .Foreground(3, 2, 5)
        .Actor(1, 16, 32, "HERO")
        .SpriteNames({"HERO"});
    return level;
}

class CheckCommand : public ::testing::Test {
protected:
    // Adds the tile sets and the sprite that GoodLevel names next to the given levels, so a
    // missing set or sprite is reported only when a test makes a level name another one.
    std::string Archive(const std::vector<LevelBuilder>& levels) {
        ArchiveWriter writer;
        for (const LevelBuilder& level : levels) level.AddTo(writer);
        auto plain = [](int, int, int) { return 1; };
        writer.Add(3, "BG", testkit::BuildTileSet(40, plain));
        writer.Add(4, "FG", testkit::BuildTileSet(140, plain, [](int, int, int) { return true; }));
        writer.Add(5, "BONUS",
                   testkit::BuildTileSet(140, plain, [](int, int, int) { return true; }));
        writer.Add(64, "HERO", testkit::SolidSpriteEntry(16, 16, 0, 0, 4));
        // The file name is fixed, so a second call within one test writes to the same path as the
        // first.
        const std::string path = scratch.File("check.DAT");
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a string, hence EXPECT.
        EXPECT_TRUE(writer.WriteFile(path));
        return path;
    }

    ScratchDir scratch;
};

TEST_F(CheckCommand, FindsNothingInAGoodLevel) {
    const ToolRun run = RunTool({"check", Archive({GoodLevel()})});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "no problems found\n");
    EXPECT_EQ(run.err, "");
}

// One way to spoil GoodLevel and the single finding it must lead to. The kind appears only in the
// JSON form; the line is compared with both forms.
struct Damage {
    const char* what;
    std::function<void(LevelBuilder&)> change;
    const char* kind;
    const char* line;  // the finding's whole line
};

TEST_F(CheckCommand, NamesEachProblemOnALineOfItsOwn) {
    // Each change must cause one problem and no side effect, since the whole output is compared.
    // Added actors are number 1 because GoodLevel already has actor 0. Positions 64 and 48 are the
    // first ones past the right and bottom edges. The bonus case counts 2 cells: the 9 it adds at
    // (0, 0) and the 5 GoodLevel has at (3, 2).
    const Damage damages[] = {
        {"background tile set missing", [](LevelBuilder& l) { l.Tiles("NOBG", "FG", "BONUS"); },
         "missing-tileset", "LEVEL1: the background tile set NOBG (type 3) is not in the archive"},
        {"sprite missing", [](LevelBuilder& l) { l.Actor(2, 0, 0, "GHOST"); }, "missing-sprite",
         "LEVEL1: actor 1 (type 2, sprite GHOST): no sprite of that name (type 64) in the "
         "archive"},
        {"bonus cells without a bonus set",
         [](LevelBuilder& l) { l.Tiles("BG", "FG", "").Foreground(0, 0, 9); },
         "bonus-cell-without-set",
         "LEVEL1: foreground plane: 2 cells, the first at (0, 0) with value 9 is below 128 "
         "(a bonus tile), but the level names no bonus tile set"},
        {"actor right of the map", [](LevelBuilder& l) { l.Actor(3, 64, 0, "HERO"); },
         "actor-outside-map",
         "LEVEL1: actor 1 (type 3, sprite HERO) at (64, 0) lies outside the 64 x 48 pixels of "
         "the map"},
        {"actor below the map", [](LevelBuilder& l) { l.Actor(3, 0, 48, "HERO"); },
         "actor-outside-map",
         "LEVEL1: actor 1 (type 3, sprite HERO) at (0, 48) lies outside the 64 x 48 pixels of "
         "the map"},
        {"foreground plane too short",
         [](LevelBuilder& l) {
             // The body is copied, cut and put back: a whole plane has 14 bytes, and 3 fewer leave
             // the 11 of the message.
             Bytes body = l.Body(2);
             body.resize(body.size() - 3);
             l.Body(2, body);
         },
         "plane-size",
         "LEVEL1: the foreground plane holds 11 bytes; the background's 4 x 3 cells need 14"},
        {"background plane too long",
         [](LevelBuilder& l) {
             // One byte more than the 32 needed gives 33, so a plane that is too long is reported
             // as well as one that is too short.
             Bytes body = l.Body(1);
             body.push_back(0);
             l.Body(1, body);
         },
         "plane-size", "LEVEL1: the background plane holds 33 bytes; its 4 x 3 cells need 32"},
        {"foreground plane missing", [](LevelBuilder& l) { l.Without(2); }, "missing-entry",
         "LEVEL1: the level has no foreground plane (type 2)"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        LevelBuilder level = GoodLevel();
        damage.change(level);
        // The second level is sound and must not be counted: the summary says 1 level, which is
        // the number of levels with problems.
        const std::string archive = Archive({level, GoodLevel("LEVEL2")});
        const ToolRun run = RunTool({"check", archive});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, std::string(damage.line) + "\n1 problem in 1 level\n");
        const ToolRun json = RunTool({"check", archive, "--json"});
        EXPECT_EQ(json.status, 1);
        const nlohmann::json parsed = nlohmann::json::parse(json.out);
        // Stops before element 0 is read, because indexing past the end of a const JSON array is
        // undefined.
        ASSERT_EQ(parsed["findings"].size(), 1u);
        EXPECT_EQ(parsed["archive"], archive);
        EXPECT_EQ(parsed["findings"][0]["level"], "LEVEL1");
        EXPECT_EQ(parsed["findings"][0]["kind"], damage.kind);
        // The JSON message leaves out the level name, which has a field of its own; with the
        // prefix put back it must equal the text line.
        EXPECT_EQ("LEVEL1: " + parsed["findings"][0]["message"].get<std::string>(), damage.line);
    }
}

TEST_F(CheckCommand, ChecksTheLevelsNamedAlone) {
    LevelBuilder bad = GoodLevel("LEVEL2");
    // Two problems in one level: a sprite that is not in the archive, and an actor at x 500 on a
    // map 64 pixels wide.
    bad.Actor(2, 0, 0, "GHOST").Actor(2, 500, 0, "HERO");
    const std::string archive = Archive({GoodLevel(), bad});
    const ToolRun one = RunTool({"check", archive, "--level", "LEVEL1"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "no problems found\n");
    const ToolRun all = RunTool({"check", archive});
    EXPECT_EQ(all.status, 1);
    // The line break in front requires the summary to start a line of its own after the findings.
    EXPECT_NE(all.out.find("\n2 problems in 1 level\n"), std::string::npos) << all.out;
    const ToolRun absent = RunTool({"check", archive, "--level", "LEVEL9"});
    // The status is 1 as for findings, so the name on standard error is what tells an absent level
    // from a bad one.
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.err.find("LEVEL9"), std::string::npos) << absent.err;
}

TEST_F(CheckCommand, RefusesADamagedArchive) {
    ArchiveWriter writer;
    GoodLevel().AddTo(writer);
    // The filler follows complete entries, so the archive starts well and goes wrong only at its
    // end.
    writer.AddRaw(Bytes(40, 0x7F));
    const std::string path = scratch.File("damaged.DAT");
    ASSERT_TRUE(writer.WriteFile(path));
    const ToolRun run = RunTool({"check", path});
    // Damage has its own status, 255, apart from the 1 given for findings and, below, for a file
    // that does not exist.
    EXPECT_EQ(run.status, 255) << run.out;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(RunTool({"check", scratch.File("none.DAT")}).status, 1);
}

}  // namespace
}  // namespace kelvarn::tooltest
