// `kelvarn import-level` with what POSIX systems have: Tiled itself saving an exported
// map again, NEW.DAT as a symbolic link: to the archive (refused) or to another file
// (replaced by the new archive), and a device or a pipe as the input of every import.
#include <sys/stat.h>

#include "tests/tools/import_level_fixture.h"

namespace kelvarn::tooltest {
namespace {

// A map that Tiled itself saved again (its own attribute order, properties sorted, other
// paths to the tile sets) comes back byte for byte too.
TEST_F(ImportLevelTest, MapSavedByTiledGivesTheSameArchive) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tiled on PATH";
    Export();
    std::filesystem::create_directory(out_ + "/again");
    const std::string saved = out_ + "/again/LEVEL1.tmx";
    const ToolRun tiled = RunProgram(
        "/usr/bin/env",
        {"QT_QPA_PLATFORM=offscreen", "tiled", "--export-map", "tmx", MapPath("LEVEL1"), saved});
    ASSERT_EQ(tiled.status, 0) << tiled.err;
    ASSERT_NE(ReadFileBytes(saved), ReadFileBytes(MapPath("LEVEL1")));
    const ToolRun run = Import(saved);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
}

TEST_F(ImportLevelTest, RefusesToWriteOverTheArchiveThroughASymbolicLink) {
    Export();
    std::filesystem::create_symlink(archive_, dir_.File("LINK.DAT"));
    ExpectEveryImportRefuses(dir_.File("LINK.DAT"));
}

// NEW.DAT that is a link to another file: the new archive takes the link's place, and
// the file it led to keeps its bytes.
TEST_F(ImportLevelTest, ALinkAsTheOutputIsReplacedAndWhatItLedToIsKept) {
    Export();
    const std::string other = dir_.File("OTHER.DAT");
    ASSERT_TRUE(WriteFileBytes(other, "other bytes"));
    std::filesystem::create_symlink(other, output_);
    const ToolRun run = Import(MapPath("LEVEL1"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::is_symlink(output_));
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
    EXPECT_EQ(ReadFileBytes(other), "other bytes");
}

// A device or a pipe as the map, atlas or picture is refused before it is opened: an
// endless /dev/zero is not read, a pipe without a writer does not hold the tool (the
// test's time limit is the safety net).
TEST_F(ImportLevelTest, AnInputThatIsNoRegularFileIsRefusedBeforeItIsOpened) {
    Export();
    const std::string pipe = dir_.File("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string input : {"/dev/zero", pipe.c_str()})
        for (const char* command : {"import-level", "import-tileset", "import-sprite"}) {
            const ToolRun run = ImportFrom(command, input);
            EXPECT_EQ(run.status, 1) << command << ' ' << input;
            EXPECT_EQ(run.err, "kelvarn: " + input + " is not a regular file\n") << command;
            EXPECT_FALSE(std::filesystem::exists(output_));
        }
}

}  // namespace
}  // namespace kelvarn::tooltest
