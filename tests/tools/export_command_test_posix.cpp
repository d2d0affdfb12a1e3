// `kelvarn export` run as a user runs it: the files and index it writes, the same bytes
// for any number of jobs, safe file names, levels that cannot be loaded, and the
// failures (missing archive, unknown level, a folder that cannot be made, a full disk).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tools/export_fixture.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;
using tooltest::ExpectOnlyCompleteFiles;
using tooltest::FilesUnder;
using tooltest::ReadFileBytes;
using tooltest::ReadIndex;
using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolCopy;
using tooltest::ToolRun;

int Colour(int tile, int, int) {
    return tile % 16;
}

// Levels A, B, C sharing the tile sets; C with a sprite and a map size warning.
void AddSharedLevels(ArchiveWriter& writer) {
    writer.Add(3, "BG", testkit::BuildTileSet(100, Colour));
    writer.Add(4, "FG", testkit::BuildTileSet(140, Colour, [](int, int x, int) { return x < 4; }));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 4, -2, -4, 12));
    for (const char* name : {"A", "B", "C"}) {
        LevelBuilder level(name);
        level.Size(30, 20).Tiles("BG", "FG", "NOBONUS");
        for (int i = 0; i < 600; ++i)
            level.Background(i % 30, i / 30, static_cast<uint16_t>(i * 7 % 100),
                             static_cast<uint16_t>(i % 13 == 0 ? i % 128 : 0));
        level.Foreground(3, 3, 130).Actor(1, 40, 40, "HERO").Actor(2, 80, 80, "NONE");
        if (std::string(name) == "C") {
            testkit::Bytes bg = level.Body(1);
            bg.resize(bg.size() - 4);
            level.Body(1, bg);
        }
        level.AddTo(writer);
    }
}

class ExportCommand : public ::testing::Test {
protected:
    void WriteArchive(const std::function<void(ArchiveWriter&)>& build) {
        ArchiveWriter writer;
        build(writer);
        ASSERT_TRUE(writer.WriteFile(archive));
    }
    ToolRun Export(std::vector<std::string> extra = {}, const std::string& dir = "") {
        std::vector<std::string> args = {"export", archive, "-o", dir.empty() ? out : dir};
        args.insert(args.end(), extra.begin(), extra.end());
        return tool.Run(args);
    }

    ScratchDir scratch;
    const ToolCopy tool{scratch, true};
    const std::string archive = scratch.File("game.DAT");
    const std::string out = scratch.File("out");
};

TEST_F(ExportCommand, WritesEveryLevelWithSharedTileSetsAndAnIndex) {
    WriteArchive(AddSharedLevels);
    const ToolRun run = Export();
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json index = ReadIndex(out);
    EXPECT_EQ(index["archive"], "game.DAT");
    ASSERT_EQ(index["levels"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& level = index["levels"][i];
        const std::string name(1, static_cast<char>('A' + i));
        EXPECT_EQ(level["name"], name);
        EXPECT_EQ(level["tmx"], "levels/" + name + ".tmx");
        EXPECT_EQ(level["png"], "levels/" + name + ".png");
        EXPECT_EQ(level["json"], "levels/" + name + ".json");
        // The JSON is the object `kelvarn level` prints.
        EXPECT_EQ(ReadFileBytes(out + "/levels/" + name + ".json"),
                  tool.Run({"level", archive, name}).out);
    }
    EXPECT_EQ(index["levels"][2]["warnings"], nlohmann::json::array({"WARNING: map size (bg)"}));
    EXPECT_EQ(index["levels"][0]["warnings"], nlohmann::json::array());

    // One .tsx and atlas per tile set, one PNG per sprite, shared by the maps.
    const auto files = FilesUnder(out);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "index.json", "levels/A.json", "levels/A.png", "levels/A.tmx",
                         "levels/B.json", "levels/B.png", "levels/B.tmx", "levels/C.json",
                         "levels/C.png", "levels/C.tmx", "sprites/HERO.png", "tilesets/BG.png",
                         "tilesets/BG.tsx", "tilesets/FG.png", "tilesets/FG.tsx",
                         "tilesets/flags.png", "tilesets/flags.tsx", "tilesets/sprites.tsx"}));
    const std::string tmx = files.at("levels/B.tmx");
    for (const char* part :
         {"<tileset firstgid=\"1\" source=\"../tilesets/BG.tsx\"/>",
          "<tileset firstgid=\"521\" source=\"../tilesets/FG.tsx\"/>",
          "<tileset firstgid=\"661\" source=\"../tilesets/flags.tsx\"/>",
          "<tileset firstgid=\"789\" source=\"../tilesets/sprites.tsx\"/>",
          "<layer id=\"3\" name=\"flags\" width=\"30\" height=\"20\" visible=\"0\">",
          "<objectgroup id=\"4\" name=\"actors\" draworder=\"index\">",
          "<property name=\"bonustile\" value=\"NOBONUS\"/>",
          "<object id=\"1\" name=\"HERO\" gid=\"789\" x=\"38\" y=\"40\" width=\"8\" height=\"4\">",
          "<property name=\"ActorType\" type=\"int\" value=\"1\"/>"})
        EXPECT_NE(tmx.find(part), std::string::npos) << part;
    // The warning goes to standard error as the other commands show it, with a summary.
    EXPECT_EQ(run.err.find("WARNING: map size (bg)\n"), 0u) << run.err;
    EXPECT_NE(run.err.find("exported 3 of 3 levels"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << "no progress bar off a terminal";
}

TEST_F(ExportCommand, SameBytesForAnyNumberOfJobsAndTheArchiveUnchanged) {
    WriteArchive(AddSharedLevels);
    const std::string before = ReadFileBytes(archive);
    ASSERT_EQ(Export({"--jobs", "1", "--quiet"}).status, 0);
    const std::string other = scratch.File("out8");
    ASSERT_EQ(Export({"--jobs", "8", "--quiet"}, other).status, 0);
    const auto one = FilesUnder(out), eight = FilesUnder(other);
    EXPECT_EQ(one.size(), 18u);
    EXPECT_TRUE(one == eight);
    EXPECT_EQ(ReadFileBytes(archive), before);
}

TEST_F(ExportCommand, PicksLevelsByNameInArchiveOrder) {
    WriteArchive(AddSharedLevels);
    const ToolRun run = Export({"--level", "c", "--level", " A ", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json index = ReadIndex(out);
    ASSERT_EQ(index["levels"].size(), 2u);
    EXPECT_EQ(index["levels"][0]["name"], "A");
    EXPECT_EQ(index["levels"][1]["name"], "C");
    EXPECT_FALSE(std::filesystem::exists(out + "/levels/B.tmx"));
    // Each --level takes one name, also before the archive.
    const std::string other = scratch.File("other");
    ASSERT_EQ(tool.Run({"export", "--level", "B", archive, "-o", other, "--quiet"}).status, 0);
    EXPECT_EQ(ReadIndex(other)["levels"].size(), 1u);
}

// Entry names that are no safe file names: separators, "..", bytes above 127, control
// bytes, device names, and names that differ only in letter case.
TEST_F(ExportCommand, FileNamesAreSafeAndDistinct) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A/B", "A_B"},       {"..", "__"},      {"lvl", "lvl"},  {"LVL", "LVL-2"},
        {"\xC9T\xC9", "_T_"}, {"a\x01z", "a_z"}, {"CON", "_CON"}, {"../up", "___up"},
        {"x.tmx", "x.tmx"},   {"A\\B", "A_B-2"}};
    WriteArchive([&](ArchiveWriter& w) {
        w.Add(3, "T/S", testkit::BuildTileSet(40, Colour));
        w.Add(64, "../SPR", testkit::SolidSpriteEntry(4, 4, 0, 0, 3));
        for (const auto& [name, stem] : cases)
            LevelBuilder(name).Size(2, 2).Tiles("T/S", "", "").Actor(1, 0, 0, "../spr").AddTo(w);
    });
    const ToolRun run = Export({"--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json index = ReadIndex(out);
    ASSERT_EQ(index["levels"].size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const nlohmann::json& level = index["levels"][i];
        EXPECT_EQ(level["tmx"], "levels/" + cases[i].second + ".tmx") << level.dump();
        EXPECT_TRUE(std::filesystem::exists(out + "/" + level["png"].get<std::string>()));
    }
    EXPECT_EQ(index["levels"][4]["name"], "\xC3\x89T\xC3\x89");  // as `kelvarn list` prints it
    EXPECT_TRUE(std::filesystem::exists(out + "/tilesets/T_S.tsx"));
    EXPECT_TRUE(std::filesystem::exists(out + "/sprites/___SPR.png"));
    // Nothing beside the output folder but the archive and the tool.
    std::vector<std::string> top;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"bin", "game.DAT", "out"}));
}

TEST_F(ExportCommand, LevelsThatCannotBeLoadedAreListedWithTheirWarnings) {
    WriteArchive([](ArchiveWriter& w) {
        LevelBuilder("GOOD").Size(2, 2).AddTo(w);
        w.AddRaw(testkit::EntryHeader(0, 0, "BROKEN", 0));  // map info of no bytes
        LevelBuilder("EMPTY").AddTo(w);
        LevelBuilder("LAST").Size(3, 1).AddTo(w);
    });
    const ToolRun run = Export({"--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json levels = ReadIndex(out)["levels"];
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[1], nlohmann::json::parse(R"({"name": "BROKEN",
        "warnings": ["ERROR: Couldn't load level BROKEN!"]})"));
    EXPECT_EQ(levels[2], nlohmann::json::parse(R"({"name": "EMPTY", "json": "levels/EMPTY.json",
        "warnings": ["level has no cells"]})"));
    for (int i : {0, 3}) EXPECT_TRUE(levels[i].contains("tmx")) << levels[i].dump();
    EXPECT_NE(run.err.find("ERROR: Couldn't load level BROKEN!\nlevel has no cells\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("exported 2 of 4 levels"), std::string::npos) << run.err;
}

// Each level lists the warnings that `kelvarn render` shows for it, in the same order:
// the map's, the tile sets' (a shared set's for every level that uses it), then each
// actor's sprite's.
TEST_F(ExportCommand, EachLevelListsTheWarningsThatRenderShows) {
    WriteArchive([](ArchiveWriter& w) {
        testkit::Bytes bad =
            testkit::BuildTileSet(140, Colour, [](int, int x, int) { return x < 4; });
        bad.pop_back();  // no multiple of the tile size
        w.Add(4, "FG", bad);
        w.Add(64, "ODD", testkit::BuildSpriteEntry({testkit::SpriteRecord{}}, 0));
        LevelBuilder("ONE")
            .Size(3, 3)
            .Tiles("", "FG", "")
            .Actor(1, 0, 0, "ODD")
            .Actor(2, 9, 9, "ODD")
            .ActorListMarker(7)
            .AddTo(w);
        LevelBuilder("TWO").Size(2, 2).Tiles("", "fg", "").AddTo(w);
    });
    ASSERT_EQ(Export({"--quiet"}).status, 0);
    const nlohmann::json levels = ReadIndex(out)["levels"];
    ASSERT_EQ(levels.size(), 2u);
    for (const nlohmann::json& level : levels) {
        const ToolRun render =
            tool.Run({"render", archive, level["name"], "-o", scratch.File("r.png")});
        std::string listed;
        for (const std::string warning : level["warnings"]) listed += warning + "\n";
        EXPECT_EQ(listed, render.err) << level.dump();
    }
    EXPECT_EQ(levels[0]["warnings"].size(), 4u) << levels[0].dump();
}

// A disk that fills up (the file size limit stands in for it): status 1, the message
// with the reason, and no file under its final name that is not complete.
TEST_F(ExportCommand, FullDiskFailsAndLeavesNoHalfWrittenFile) {
    WriteArchive(AddSharedLevels);
    const ToolRun run =
        RunProgram("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\"", tool.Path(),
                               "export", archive, "-o", out, "--quiet", "--jobs", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("kelvarn: cannot write " + out + "/"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": File too large"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out + "/index.json"));
    ExpectOnlyCompleteFiles(out);
}

TEST_F(ExportCommand, Failures) {
    WriteArchive(AddSharedLevels);
    ASSERT_TRUE(tooltest::WriteFileBytes(scratch.File("file"), "x"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"export", scratch.File("none.DAT"), "-o", out}, "kelvarn: cannot open archive"},
        {{"export", archive, "-o", out, "--level", "NOPE"}, "kelvarn: no level NOPE in"},
        {{"export", archive, "-o", scratch.File("file/sub")}, "kelvarn: cannot create"},
        {{"export", archive, "-o", out, "--jobs", "0"}, "--jobs must be a number from 1"},
        {{"export", archive}, "--output"},
        {{"export", archive, "-o", scratch.File("linked")}, "levels: it is a symbolic link"},
    };
    std::filesystem::create_directories(scratch.File("linked"));
    std::filesystem::create_directory_symlink(scratch.Path(), scratch.File("linked/levels"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = tool.Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out + "/index.json"));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.File("A.tmx")));
}

// On a terminal (a pseudo-terminal made by script(1)) the bar is drawn in place and
// taken off the line at the end; --quiet leaves only the summary.
TEST_F(ExportCommand, ProgressBarOnATerminalOnly) {
    WriteArchive(AddSharedLevels);
    auto onTerminal = [&](const std::string& extra) {
        return RunProgram(
            "/usr/bin/script",
            {"-qec", tool.Path() + " export " + archive + " -o " + out + extra, "/dev/null"});
    };
    const ToolRun bar = onTerminal("");
    ASSERT_EQ(bar.status, 0) << bar.out;
    EXPECT_NE(bar.out.find("\r[####################]  3/3  "), std::string::npos) << bar.out;
    EXPECT_NE(bar.out.find("\r\x1b[KWARNING: map size (bg)"), std::string::npos) << bar.out;
    EXPECT_NE(bar.out.find("\r\x1b[Kexported 3 of 3 levels"), std::string::npos) << bar.out;
    const ToolRun quiet = onTerminal(" --quiet");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find('['), std::string::npos) << quiet.out;
    EXPECT_NE(quiet.out.find("exported 3 of 3 levels"), std::string::npos) << quiet.out;
}

// Ctrl+C while levels are being written: status 130, no index, and every file under its
// final name complete.
TEST_F(ExportCommand, InterruptStopsCleanly) {
    WriteArchive([](ArchiveWriter& w) {
        w.Add(3, "BG", testkit::BuildTileSet(100, Colour));
        for (int i = 0; i < 40; ++i) {
            LevelBuilder level("L" + std::to_string(i));
            level.Size(120, 120).Tiles("BG", "", "");
            for (int c = 0; c < 120 * 120; c += 7) level.Background(c % 120, c / 120, c % 100);
            level.Compressed().AddTo(w);
        }
    });
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execl(tool.Path().c_str(), "kelvarn", "export", archive.c_str(), "-o", out.c_str(),
                "--jobs", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits for the first map under its final name, then interrupts.
    int wstatus = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &wstatus, WNOHANG)) == 0 &&
           !std::filesystem::exists(out + "/levels/L0.tmx"))
        ::usleep(1000);
    if (ended == 0) {
        ::kill(pid, SIGINT);
        ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    }
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 130);
    EXPECT_FALSE(std::filesystem::exists(out + "/index.json"));
    ExpectOnlyCompleteFiles(out);
}

}  // namespace
}  // namespace kelvarn
