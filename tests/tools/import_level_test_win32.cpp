// `kelvarn import-level` with Windows' own paths: backslashes between the folders of the
// archive, the map and NEW.DAT, whose temporary file is made beside it.
#include <algorithm>

#include "tests/tools/import_level_fixture.h"

namespace kelvarn::tooltest {
namespace {

TEST_F(ImportLevelTest, BackslashesSeparateFolders) {
    Export();
    const auto backslashed = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    const ToolRun run = tool_->Run({"import-level", backslashed(archive_),
                                    backslashed(MapPath("LEVEL1")), "-o", backslashed(output_)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 0 actors changed\n");
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

}  // namespace
}  // namespace kelvarn::tooltest
