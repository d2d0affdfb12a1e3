// Archives with more levels than a level list holds (kMaxListedLevels): the commands
// describe, export and name the first ones and say how many there are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "archive/level_listing.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using tooltest::ReadFileBytes;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::ToolRun;

class LevelLimit : public ::testing::Test {
protected:
    void SetUp() override {
        // Two levels more than a list holds, nameless and empty, then one named LAST.
        ArchiveWriter writer;
        for (size_t i = 0; i < kMaxListedLevels + 1; ++i) writer.Add(0, "", {});
        writer.Add(0, "LAST", {});
        ASSERT_TRUE(writer.WriteFile(archive));
    }

    ScratchDir dir;
    const std::string archive = dir.File("many.DAT");
};

TEST_F(LevelLimit, InfoDescribesTheFirstLevelsAndWarns) {
    const ToolRun run = RunTool({"info", "--json", archive});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "kelvarn: warning: " + archive +
                           " holds 10002 levels; only the first 10000 are described\n");
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["entries"], 10002);
    EXPECT_EQ(json["types"][0]["entries"], 10002);
    ASSERT_EQ(json["levels"].size(), kMaxListedLevels);
    EXPECT_EQ(json["levels"].back()["index"], 9999);
}

TEST_F(LevelLimit, ExportWritesTheFirstLevelsAndWarns) {
    const ToolRun run = RunTool({"export", "--quiet", archive, "-o", dir.File("out")});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("kelvarn: warning: " + archive +
                           " holds 10002 levels; only the first 10000 are exported\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("exported 0 of 10000 levels"), std::string::npos);
    const nlohmann::json index = nlohmann::json::parse(ReadFileBytes(dir.File("out/index.json")));
    EXPECT_EQ(index["levels"].size(), kMaxListedLevels);

    const ToolRun named = RunTool({"export", archive, "--level", "LAST", "-o", dir.File("named")});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err,
              "kelvarn: no level LAST among the first 10000 levels of " + archive + "\n");
}

TEST_F(LevelLimit, LevelArgumentsFindEveryLevelAndCountThemAll) {
    // A name or an index behind the listed levels is found all the same.
    const ToolRun last = RunTool({"level", archive, "LAST"});
    EXPECT_EQ(last.err, "kelvarn: level LAST cannot be loaded from " + archive + "\n");
    // The viewer's picture is of a level that its list holds.
    const ToolRun view = RunTool({"view", archive, "--level", "LAST", "-o", dir.File("v.png")});
    EXPECT_EQ(view.status, 1);
    EXPECT_EQ(view.err, "kelvarn: level LAST of " + archive +
                            " is level 10001, past the first 10000 levels that the viewer lists\n");
    const ToolRun missing = RunTool({"level", archive, "NOSUCH"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelvarn: no level NOSUCH in " + archive +
                               ": its levels are , , , , , , , , ,  and 9992 more, or an index "
                               "from 0 to 10001\n");
}

}  // namespace
}  // namespace kelvarn
