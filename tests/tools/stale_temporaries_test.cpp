// Temporary files that a killed export, extract --all or import left behind: the next
// such command removes those of its own form in the folders it writes once they are old,
// and leaves fresh ones (another command may be writing them), other forms, and, for the
// import, those of other names alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temporary_files.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::ToolRun;

int Colour(int tile, int, int) {
    return tile % 16;
}

TEST(StaleTemporaries, TheNextCommandRemovesOnlyItsOwnOldOnes) {
    ScratchDir scratch;
    const std::string archive = scratch.File("game.DAT");
    testkit::ArchiveWriter writer;
    writer.Add(3, "BG", testkit::BuildTileSet(40, Colour));
    testkit::LevelBuilder("A").Size(4, 3).Tiles("BG", "", "").Background(1, 1, 7).AddTo(writer);
    ASSERT_TRUE(writer.WriteFile(archive));
    const std::string atlas = scratch.File("atlas.png");
    ASSERT_EQ(RunTool({"tileset", archive, "BG", "3", "-o", atlas}).status, 0);

    const std::string random = ".0123456789abcdef.tmp", other = ".fedcba9876543210.tmp";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string folder;
        // Paths relative to folder: old ones of the command's form, old ones of another
        // form or name, and fresh ones of its form.
        std::vector<std::string> removed, keptOld, keptFresh;
    } cases[] = {
        {"export",
         {"export", archive, "--quiet", "-o", scratch.File("export")},
         scratch.File("export"),
         {".index.json.1" + random, "levels/.A.tmx.1" + random},
         {".index.json.AbC123", "levels/.A.tmx.1.0123456789abcdef"},
         {".index.json.2" + other}},
        {"extract --all",
         {"extract", archive, "--all", "-o", scratch.File("extract")},
         scratch.File("extract"),
         {".BG.3.bin.1" + random, ".index.json.1" + random},
         {".index.json.AbC123"},
         {".BG.3.bin.2" + other}},
        {"import-tileset",
         {"import-tileset", archive, "BG", "3", atlas, "-o", scratch.File("import/NEW.DAT")},
         scratch.File("import"),
         {".NEW.DAT.1" + random},
         {".OTHER.DAT.1" + random, ".NEW.DAT.AbC123"},
         {".NEW.DAT.2" + other}},
    };
    const auto old =
        fs::file_time_type::clock::now() - kStaleTemporaryAge - std::chrono::minutes(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(fs::path(c.folder) / "levels");
        for (const auto* names : {&c.removed, &c.keptOld, &c.keptFresh})
            for (const std::string& name : *names)
                ASSERT_TRUE(tooltest::WriteFileBytes(c.folder + "/" + name, "left")) << name;
        for (const auto* names : {&c.removed, &c.keptOld})
            for (const std::string& name : *names) fs::last_write_time(c.folder + "/" + name, old);
        const ToolRun run = RunTool(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& name : c.removed)
            EXPECT_FALSE(fs::exists(c.folder + "/" + name)) << name;
        for (const auto* names : {&c.keptOld, &c.keptFresh})
            for (const std::string& name : *names)
                EXPECT_EQ(tooltest::ReadFileBytes(c.folder + "/" + name), "left") << name;
    }
}

}  // namespace
}  // namespace kelvarn
