// OutputFile and a symbolic link under the output's name, on POSIX systems: Link::Follow
// writes the file it leads to (the link stays, the file keeps its permissions);
// Link::Replace puts a new file in the link's place and leaves what it led to alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/output_file.h"
#include "tests/platform/scratch_folder.h"
#include "tools/testkit/temp_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

TEST(OutputFileLink, FollowedOrReplacedAsAsked) {
    const struct {
        OutputFile::Link link;
        bool linkStays;
        std::string target;  // what the file the link led to holds afterwards
    } cases[] = {
        {OutputFile::Link::Follow, true, "new"},
        {OutputFile::Link::Replace, false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkStays ? "Follow" : "Replace");
        testkit::TempFolder folder("kelvarn-output-link");
        const fs::path target = folder.Path() / "target.bin", link = folder.Path() / "out.bin";
        std::ofstream(target, std::ios::binary) << "old";
        fs::permissions(target, fs::perms(0640));
        fs::create_symlink(target, link);
        std::string error;
        ASSERT_TRUE(OutputFile::WriteWhole(link.string(), "new", 3, error, c.link)) << error;
        EXPECT_EQ(fs::is_symlink(link), c.linkStays);
        EXPECT_EQ(FileContents(link), "new");
        EXPECT_EQ(FileContents(target), c.target);
        EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
                  2);
    }
}

}  // namespace
}  // namespace kelvarn
