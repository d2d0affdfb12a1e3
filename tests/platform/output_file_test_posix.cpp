// OutputFile and a symbolic link under the output's name, on POSIX systems: Link::Follow
// writes the file it leads to (the link stays, the file keeps its permissions);
// Link::Replace puts a new file in the place of a link, a FIFO or a device and leaves
// what it led to alone, never opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/output_file.h"
#include "platform/temporary_files.h"
#include "tests/platform/held_fifo.h"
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

TEST(OutputFileReplace, TakesThePlaceOfWhateverHasTheNameAndOpensNothing) {
    enum class Planted { LinkToFile, DanglingLink, Fifo, LinkToFifo, LinkToDevice, LinkToFolder };
    const struct {
        Planted planted;
        const char* what;
    } cases[] = {
        {Planted::LinkToFile, "a link to a file outside"},
        {Planted::DanglingLink, "a link to a name outside that names nothing"},
        {Planted::Fifo, "a FIFO"},
        {Planted::LinkToFifo, "a link to a FIFO outside"},
        {Planted::LinkToDevice, "a link to /dev/null"},
        {Planted::LinkToFolder, "a link to a folder outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempFolder folder("kelvarn-output-replace");
        const fs::path inside = folder.Path() / "in", outside = folder.Path() / "outside";
        fs::create_directories(inside);
        fs::create_directories(outside / "folder");
        std::ofstream(outside / "file", std::ios::binary) << "old";
        const fs::path out = inside / "out.bin";
        std::unique_ptr<HeldFifo> fifo;
        switch (c.planted) {
            case Planted::LinkToFile:
                fs::create_symlink(outside / "file", out);
                break;
            case Planted::DanglingLink:
                fs::create_symlink(outside / "none", out);
                break;
            case Planted::Fifo:
                fifo = std::make_unique<HeldFifo>(out);
                break;
            case Planted::LinkToFifo:
                fifo = std::make_unique<HeldFifo>(outside / "fifo");
                fs::create_symlink(outside / "fifo", out);
                break;
            case Planted::LinkToDevice:
                fs::create_symlink("/dev/null", out);
                break;
            case Planted::LinkToFolder:
                fs::create_symlink(outside / "folder", out);
                break;
        }
        std::string error;
        ASSERT_TRUE(
            OutputFile::WriteWhole(out.string(), "new", 3, error, OutputFile::Link::Replace))
            << error;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
        EXPECT_EQ(FileContents(out), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(inside), fs::directory_iterator()), 1);
        if (fifo) {
            EXPECT_EQ(fifo->Written(), "");
        }
        EXPECT_EQ(FileContents(outside / "file"), "old");
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "none")));
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
    }
}

// A replaced regular file passes on its permission bits, but no set-user-ID,
// set-group-ID or sticky bit.
TEST(OutputFileReplace, KeepsThePermissionsOfAReplacedFileWithoutItsSetIdBits) {
    testkit::TempFolder folder("kelvarn-output-replace");
    const fs::path out = folder.Path() / "out.bin";
    std::ofstream(out, std::ios::binary) << "old";
    ASSERT_EQ(::chmod(out.c_str(), 07640), 0);
    std::string error;
    ASSERT_TRUE(OutputFile::WriteWhole(out.string(), "new", 3, error, OutputFile::Link::Replace))
        << error;
    struct stat info;
    ASSERT_EQ(::lstat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileContents(out), "new");
}

// The sweep of left-behind temporary files removes no link of their form, nor what it
// leads to.
TEST(TemporaryFileSweep, LeavesALinkOfTheFormAlone) {
    testkit::TempFolder folder("kelvarn-temporary-link");
    const fs::path target = folder.Path() / "target",
                   link = folder.Path() / ".out.bin.4711.0123456789abcdef.tmp";
    std::ofstream(target, std::ios::binary) << "keep";
    fs::last_write_time(target, fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::create_symlink(target, link);
    RemoveStaleTemporaryFiles(folder.Path().string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileContents(target), "keep");
}

}  // namespace
}  // namespace kelvarn
