// `kelvarn tiled`: the project around an export of the working copy, a second run that
// refreshes the maps and keeps the working copy, the extension's two steps (--read and
// --store) and --install-extension.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/run_tool.h"

namespace kelvarn::tooltest {
namespace {

using nlohmann::json;

// Each test starts from the same finished state: SetUp copies the build's demo archive into a
// scratch folder and runs the tiled command on it once. That leaves three things to compare: the
// original archive, the project folder and the working copy inside it. The tests then check the
// project's files, read a level back as a map, store edited maps and run the command again,
// looking after each step at which archive changed. The last two tests cover refused arguments and
// the installation, which SetUp's project plays no part in.
class TiledCommand : public ::testing::Test {
protected:
    void SetUp() override {
        archive = scratch.File("demo.DAT");
        ASSERT_TRUE(WriteFileBytes(archive, ReadFileBytes(KELVARN_BUILD_DIR "/demo.DAT")));
        project = scratch.File("project");
        // A fatal failure here keeps the test's body from running, so the tests can rely on a
        // complete project.
        const ToolRun run = RunTool({"tiled", archive, "-o", project});
        ASSERT_EQ(run.status, 0) << run.err;
        // The working copy keeps the archive's file name, while the project file takes only its
        // stem: demo.DAT gives demo.tiled-project.
        EXPECT_EQ(run.out, "made the working copy " + project + "/demo.DAT; open " + project +
                               "/demo.tiled-project in Tiled\n");
        copy = project + "/demo.DAT";
    }

    // A file that is missing reads as empty, which json::parse then rejects with an exception, so
    // an absent JSON file still fails its test.
    std::string File(const std::string& name) const { return ReadFileBytes(project + "/" + name); }

    ScratchDir scratch;
    std::string archive, project, copy;
};

TEST_F(TiledCommand, MakesTheProjectAroundTheExportOfTheWorkingCopy) {
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(archive));
    EXPECT_EQ(File("extensions/kelvarn.js"),
              ReadFileBytes(KELVARN_SOURCE_DIR "/packaging/tiled/kelvarn.js"));
    const json projectFile = json::parse(File("demo.tiled-project"));
    EXPECT_EQ(projectFile["extensionsPath"], "extensions");
    EXPECT_EQ(projectFile["folders"], json::array({"levels", "templates"}));
    EXPECT_EQ(projectFile["objectTypesFile"], "objecttypes.xml");

    const json index = json::parse(File("index.json"));
    // SetUp passed a full path, but the index holds only the file name.
    EXPECT_EQ(index["archive"], "demo.DAT");
    EXPECT_EQ(index["workingCopy"], "demo.DAT");
    // Asserted before the loop, which would check nothing if the array were empty.
    ASSERT_EQ(index["levels"].size(), 3u);
    for (const json& level : index["levels"]) {
        SCOPED_TRACE(level.dump());
        const std::string name = level["name"];
        EXPECT_EQ(level["kvlevel"], "levels/" + name + ".kvlevel");
        const json kvlevel = json::parse(File(level["kvlevel"]));
        // The path counts from the .kvlevel file's own folder: levels/../demo.DAT is the copy in
        // the project folder.
        EXPECT_EQ(kvlevel["workingCopy"], "../demo.DAT");
        EXPECT_EQ(kvlevel["level"], name);
        EXPECT_EQ(kvlevel["tool"], KELVARN_TOOL);
        EXPECT_NE(File(level["tmx"]).find("type=\"Actor1\""), std::string::npos);
    }
    for (int type = 1; type <= 5; ++type)
        EXPECT_TRUE(
            std::filesystem::exists(project + "/templates/Actor" + std::to_string(type) + ".tx"))
            << type;
}

TEST_F(TiledCommand, ReadsTheLevelAsTheProjectsMap) {
    // The map goes beside the exported one, so that a path relative to the map's folder would read
    // the same in both and the bytes can be compared.
    const std::string map = project + "/levels/.read.tmx";
    const ToolRun run = RunTool({"tiled", "--read", project + "/levels/LEVEL2.kvlevel", "-o", map});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(map), File("levels/LEVEL2.tmx"));
}

TEST_F(TiledCommand, StoresAnEditedMapIntoTheWorkingCopyOnly) {
    const std::string kvlevel = project + "/levels/LEVEL1.kvlevel";
    const std::string before = ReadFileBytes(copy);
    // The export is stored back unedited first: it must count no changes and leave the copy
    // identical to the last byte.
    ToolRun run = RunTool({"tiled", "--store", kvlevel, project + "/levels/LEVEL1.tmx"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The path printed is the .kvlevel file's folder joined with its ../demo.DAT, not shortened.
    EXPECT_EQ(run.out,
              "LEVEL1: 0 cells and 0 actors changed in " + project + "/levels/../demo.DAT\n");
    EXPECT_EQ(ReadFileBytes(copy), before);

    std::string tmx = File("levels/LEVEL1.tmx");
    const size_t hero = tmx.find("x=\"64\" y=\"384\"");
    // Without a match the position would be npos, and replace would throw.
    ASSERT_NE(hero, std::string::npos);
    tmx.replace(hero, 7, "x=\"96\"");
    const std::string edited = project + "/levels/edited.tmx";
    ASSERT_TRUE(WriteFileBytes(edited, tmx));
    run = RunTool({"tiled", "--store", kvlevel, edited});
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the first ten characters are compared, enough to show that the copy's LEVEL1 now
    // differs from the original archive.
    EXPECT_EQ(RunTool({"diff", archive, copy}).out.substr(0, 10), "7 LEVEL1: ");
    EXPECT_EQ(ReadFileBytes(archive), ReadFileBytes(KELVARN_BUILD_DIR "/demo.DAT"));

    // A second run refreshes the maps from the working copy and keeps it.
    const std::string stored = ReadFileBytes(copy);
    // The arguments are those of SetUp; only the project that already exists makes this run a
    // refresh.
    run = RunTool({"tiled", archive, "-o", project});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 37), "maps refreshed from the working copy ");
    EXPECT_EQ(ReadFileBytes(copy), stored);
    // The edit was written to edited.tmx, never to LEVEL1.tmx, so the new position can only have
    // come out of the working copy.
    EXPECT_NE(File("levels/LEVEL1.tmx").find("x=\"96\" y=\"384\""), std::string::npos);

    // A map that cannot be stored changes nothing.
    tmx.replace(tmx.find("name=\"foreground\""), 17, "name=\"front\"");
    ASSERT_TRUE(WriteFileBytes(edited, tmx));
    run = RunTool({"tiled", "--store", kvlevel, edited});
    EXPECT_EQ(run.status, 1);
    // The message must begin with the name of the map at fault; the reason after it is left open.
    EXPECT_NE(run.err.find("kelvarn: " + edited + ": "), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(copy), stored);
}

TEST_F(TiledCommand, RefusesWhatItCannotUse) {
    // Wrong in two ways: the level is a number and workingCopy is absent.
    ASSERT_TRUE(WriteFileBytes(scratch.File("bad.kvlevel"), "{\"level\": 3}"));
    const std::string missing = project + "/levels/missing.kvlevel";
    ASSERT_TRUE(
        WriteFileBytes(missing, "{\"workingCopy\": \"../demo.DAT\", \"level\": \"LEVEL9\"}"));
    // Wrong usage adds the line that points to --help, while a bad file or level does not. The
    // third case also names the bad .kvlevel file, yet the missing -o is what gets reported.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"tiled", "--read", scratch.File("bad.kvlevel"), "-o", scratch.File("x.tmx")},
         "kelvarn: " + scratch.File("bad.kvlevel") +
             ": not a .kvlevel file (a JSON object with the texts workingCopy and level)\n"},
        {{"tiled", "--read", missing, "-o", scratch.File("x.tmx")},
         "kelvarn: no level LEVEL9 in " + project + "/levels/../demo.DAT\n"},
        {{"tiled", "--read", scratch.File("bad.kvlevel")},
         "kelvarn: name the map to write with -o MAP\nTry 'kelvarn tiled --help' for more "
         "information.\n"},
        {{"tiled", "--store", project + "/levels/LEVEL1.kvlevel"},
         "kelvarn: name the edited map: kelvarn tiled --store KVLEVEL MAP\nTry 'kelvarn tiled "
         "--help' for more information.\n"},
        {{"tiled", archive},
         "kelvarn: name the project's folder with -o DIR\nTry 'kelvarn tiled --help' for more "
         "information.\n"},
        {{"tiled", "--install-extension", "--read", "x"},
         "kelvarn: --install-extension, --read and --store go one at a time\nTry 'kelvarn tiled "
         "--help' for more information.\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_EQ(run.err, c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.File("x.tmx")));
}

TEST_F(TiledCommand, InstallsTheExtensionForTheUser) {
    const std::string config = scratch.File("config");
    // The tool inherits this variable, which steers the installation into the scratch folder. The
    // assertion matters because without the variable the user's real configuration would be
    // written.
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    const ToolRun run = RunTool({"tiled", "--install-extension"});
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(run.status, 0) << run.err;
    // Nothing has created the config folder before, so the command has to make the whole path.
    const std::string file = config + "/tiled/extensions/kelvarn/kelvarn.js";
    EXPECT_EQ(run.out, "installed the Kelvarn extension as " + file + "\n");
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(KELVARN_SOURCE_DIR "/packaging/tiled/kelvarn.js"));
}

}  // namespace
}  // namespace kelvarn::tooltest
