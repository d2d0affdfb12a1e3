// `kelvarn level`: the JSON object of a level, its warnings on standard error, the exit
// status for levels that are not there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"

namespace kelvarn::tooltest {
namespace {

using nlohmann::json;
using testkit::ArchiveWriter;
using testkit::LevelBuilder;

class LevelCommand : public ::testing::Test {
protected:
    // Writes the levels into one archive in the scratch directory; returns its path.
    std::string Archive(const std::vector<LevelBuilder>& levels) {
        // Each call writes the same levels.DAT, so a second call within a test would replace the
        // first archive. The write is checked with EXPECT because ASSERT needs a function
        // returning void.
        ArchiveWriter writer;
        for (const LevelBuilder& level : levels) level.AddTo(writer);
        const std::string path = scratch.File("levels.DAT");
        EXPECT_TRUE(writer.WriteFile(path));
        return path;
    }

    ScratchDir scratch;
};

// A 2 x 2 level with something in every field the JSON prints, including edge values: a name byte
// above 0x7F, a flag of 255, a position of 65535 and an actor without a sprite name. Tests that
// need a damaged level start from this one.
LevelBuilder FullLevel() {
    LevelBuilder level("LEVEL1");
    level.Size(2, 2)
        .Tiles("BG\xE9", "FGTILES", "BONUS")
        .LvlFile("NAMES")
        .OtherFiles("PAL", "SOUND", "UNKNOWN1")
        .BgFlags({1, 2, 3, 4, 5, 255})
        .FgFlags({6, 7})
        .Background(1, 0, 511, 127)
        .Foreground(0, 1, 133)
        .Actor(3, 16, 65535, "HERO")
        .Actor(9, 0, 0, "")
        .SpriteNames({"HERO", "DOOR"});
    return level;
}

TEST_F(LevelCommand, PrintsTheLevelAsOneJsonObject) {
    ToolRun run = RunTool({"level", Archive({FullLevel()}), "LEVEL1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    const json level = json::parse(run.out);  // throws (failing the test) on bad JSON

    // The plain json type sorts its keys, so the printed order can be checked only with
    // ordered_json, which keeps the order of the text.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"bgtile", "fgtile", "bonustile", "lvlfile", "palettefile",
                                        "soundfile", "unknownfile", "SpriteList", "Width", "Height",
                                        "bgFlags", "fgFlags", "Planes", "Actors"}));
    // The single byte E9 in the archive has to come out as UTF-8, since JSON text cannot hold it
    // raw.
    EXPECT_EQ(level["bgtile"], "BG\u00E9");
    EXPECT_EQ(level["fgtile"], "FGTILES");
    EXPECT_EQ(level["bonustile"], "BONUS");
    EXPECT_EQ(level["lvlfile"], "NAMES");
    EXPECT_EQ(level["palettefile"], "PAL");
    EXPECT_EQ(level["soundfile"], "SOUND");
    EXPECT_EQ(level["unknownfile"], "UNKNOWN1");
    EXPECT_EQ(level["SpriteList"], json({"HERO", "DOOR"}));
    EXPECT_EQ(level["Width"], 2);
    EXPECT_EQ(level["Height"], 2);
    EXPECT_EQ(level["bgFlags"], json({1, 2, 3, 4, 5, 255}));
    EXPECT_EQ(level["fgFlags"], json({6, 7}));
    // Cells run row by row, at index column + 2 * row. Background (1, 0) lands at index 1, its
    // flag value above the nine tile bits: 511 + 127 * 512 = 65535. Foreground (0, 1) lands at
    // index 2 as 133.
    EXPECT_EQ(level["Planes"], json::parse("[[0, 65535, 0, 0], [0, 0, 133, 0]]"));
    EXPECT_EQ(level["Actors"],
              json::parse(R"([{"ActorType": 3, "PosX": 16, "PosY": 65535, "SpriteFile": "HERO"},
                              {"ActorType": 9, "PosX": 0, "PosY": 0, "SpriteFile": ""}])"));
}

TEST_F(LevelCommand, PrintsWarningsOnStandardErrorAndTheLevelAllTheSame) {
    LevelBuilder level = FullLevel();
    // Takes the finished foreground record, cuts three bytes off its end and puts it back, which
    // gives the -3 in the warning. The marker of the actor list is spoilt separately, for the
    // second warning.
    testkit::Bytes foreground = level.Body(2);
    foreground.resize(foreground.size() - 3);
    level.Body(2, foreground).ActorListMarker(0);
    ToolRun run = RunTool({"level", Archive({level}), "LEVEL1"});
    EXPECT_EQ(run.status, 0);
    // Compares the whole of standard error, so the order of the warnings counts and no further
    // line may appear.
    EXPECT_EQ(run.err, "WARNING: map size (fg) -3\nWARNING: wrong flag in actor file\n");
    const json parsed = json::parse(run.out);
    // The 133 is gone, but the plane still has its four cells; the bad marker costs no actors.
    EXPECT_EQ(parsed["Planes"][1], json({0, 0, 0, 0}));
    EXPECT_EQ(parsed["Actors"].size(), 2u);
}

TEST_F(LevelCommand, FindsLevelsByTheNamesItPrints) {
    // A name with the byte E9 is printed as UTF-8 "é" and can be given back that way.
    const std::string archive = Archive({FullLevel(), LevelBuilder("NIV\xE9").Size(1, 1)});
    // The width tells which level was found: 2 for LEVEL1, 1 for the other. The first case also
    // shows that letter case does not matter, and the last gives the name as the raw archive byte.
    const struct {
        std::string level;
        int width;
    } cases[] = {{"level1", 2}, {"NIV\u00E9", 1}, {"NIV\xE9", 1}};
    for (const auto& c : cases) {
        ToolRun run = RunTool({"level", archive, c.level});
        ASSERT_EQ(run.status, 0) << c.level << run.err;
        EXPECT_EQ(json::parse(run.out)["Width"], c.width) << c.level;
    }
}

TEST_F(LevelCommand, FailsWithStatus1WithoutSuchALevel) {
    LevelBuilder noInfo = FullLevel();
    noInfo.Without(0);
    const std::string archive = Archive({noInfo});
    // The cases fail at different stages: a level lacking its map info, a name not in the archive,
    // an archive that was never written, and a missing argument.
    const std::vector<std::vector<std::string>> cases = {
        {"level", archive, "LEVEL1"},  // planes and actors, but no map info
        {"level", archive, "OTHER"},
        {"level", scratch.File("missing.DAT"), "LEVEL1"},
        {"level", archive},
    };
    for (const std::vector<std::string>& args : cases) {
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 1) << args.back();
        // Standard output must stay empty on failure, so that a caller parsing it never gets part
        // of an object.
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_NE(run.err, "") << args.back();
    }
}

// Asking for help is a success and prints to standard output, unlike leaving out LEVEL, which ends
// with status 1.
TEST_F(LevelCommand, HelpNamesTheArguments) {
    ToolRun run = RunTool({"level", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("ARCHIVE"), std::string::npos);
    EXPECT_NE(run.out.find("LEVEL"), std::string::npos);
}

}  // namespace
}  // namespace kelvarn::tooltest
