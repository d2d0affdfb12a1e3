// The commands that read one level, on an archive whose headers are intact up to a header
// that claims more bytes than the file holds: a level whose entries all lie before that
// header reads as it does without the damage; a lookup that must walk past it ends with
// the damaged-archive message and status 255.
#include <gtest/gtest.h>

#include <filesystem>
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

int TileColour(int tile, int, int) {
    return tile % 15;
}

// The tile sets and the sprite of level ALPHA, then ALPHA itself: everything that ALPHA
// looks up (a lookup of an entry that is not there walks on to the damage).
ArchiveWriter IntactPart() {
    ArchiveWriter writer;
    writer.Add(3, "BG", testkit::BuildTileSet(40, TileColour));
    writer.Add(4, "FG", testkit::BuildTileSet(140, TileColour));
    writer.Add(5, "BONUS", testkit::BuildTileSet(140, TileColour));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, 12));
    LevelBuilder level("ALPHA");
    level.Size(4, 3).Tiles("BG", "FG", "BONUS");
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) level.Background(col, row, col + 4 * row);
    level.Foreground(2, 0, 200).Foreground(3, 0, 5).Actor(1, 16, 32, "HERO").SpriteNames({"HERO"});
    level.AddTo(writer);
    return writer;
}

class DamagedAfterALevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The same archive whole: BETA follows ALPHA, so that a level list of every level
        // differs from one of the levels before the damage.
        ArchiveWriter whole = IntactPart();
        LevelBuilder("BETA").Size(2, 2).Tiles("BG", "FG", "BONUS").AddTo(whole);
        ASSERT_TRUE(whole.WriteFile(intact));
        // BETA's map info header claims 194 bytes; 40 follow, and the file ends.
        ASSERT_TRUE(IntactPart()
                        .AddRaw(testkit::EntryHeader(0, 194, "BETA", 0))
                        .AddRaw(Bytes(40, 0))
                        .WriteFile(damaged));
    }

    // The arguments with ARCHIVE and OUT replaced.
    std::vector<std::string> Args(const std::vector<std::string>& args, const std::string& archive,
                                  const std::string& out) const {
        std::vector<std::string> filled;
        for (const std::string& arg : args)
            filled.push_back(arg == "ARCHIVE" ? archive : arg == "OUT" ? out : arg);
        return filled;
    }

    ScratchDir scratch;
    const std::string intact = scratch.File("intact.DAT");
    const std::string damaged = scratch.File("damaged.DAT");
};

TEST_F(DamagedAfterALevel, ALevelBeforeTheDamageReadsAsWithoutIt) {
    const std::vector<std::vector<std::string>> commands = {
        {"level", "ARCHIVE", "ALPHA"},
        {"level", "ARCHIVE", "0"},
        {"level", "ARCHIVE", " alpha "},
        {"render", "ARCHIVE", "ALPHA", "-o", "OUT"},
        {"render", "ARCHIVE", "ALPHA", "-o", "OUT", "--flags"},
        {"inspect", "ARCHIVE", "ALPHA", "2", "0"},
        {"view", "ARCHIVE", "--level", "0", "-o", "OUT"},
        {"extract", "ARCHIVE", "ALPHA", "7"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[2]);
        const std::string wantOut = scratch.File("intact.png"), gotOut = scratch.File("got.png");
        std::filesystem::remove(wantOut);
        std::filesystem::remove(gotOut);
        const ToolRun want = RunTool(Args(command, intact, wantOut));
        const ToolRun got = RunTool(Args(command, damaged, gotOut));
        ASSERT_EQ(want.status, 0) << want.err;
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.err, "");
        EXPECT_TRUE(got.out == want.out)
            << got.out.size() << " bytes on stdout, not " << want.out.size();
        EXPECT_TRUE(ReadFileBytes(gotOut) == ReadFileBytes(wantOut)) << "the output files differ";
    }
}

TEST_F(DamagedAfterALevel, ALookupThatReachesTheDamageReportsIt) {
    const std::string message =
        "kelvarn: " + damaged +
        ": not a DAT archive, or damaged (an entry reaches past the end at offset " +
        std::to_string(IntactPart().Build().size()) + ")\n";
    const std::vector<std::vector<std::string>> commands = {
        {"level", "ARCHIVE", "BETA"},                // the damaged level itself
        {"level", "ARCHIVE", "1"},                   // its index
        {"level", "ARCHIVE", "GAMMA"},               // a level not there at all
        {"render", "ARCHIVE", "BETA", "-o", "OUT"},  // the same through render
        {"extract", "ARCHIVE", "SOUND", "6"},        // an entry not before the damage
        {"inspect", "ARCHIVE", "GAMMA", "0", "0"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[2]);
        const ToolRun run = RunTool(Args(command, damaged, scratch.File("out.png")));
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.err, message);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace kelvarn::tooltest
