// OutputFile and a symbolic link under the output's name, on POSIX systems: Link::Follow
// writes the file it leads to (the link stays, the file keeps its permissions);
// Link::Replace puts a new file in the place of a link, a FIFO or a device and leaves
// what it led to alone, never opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/output_file.h"
#include "platform/temporary_files.h"
#include "tests/platform/planted_files.h"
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
    if (!FifosCanBeMade(testkit::TempFolder("kelvarn-fifo").Path()))
        GTEST_SKIP() << "no FIFOs on this file system";
    for (const Planted planted :
         {Planted::LinkToFile, Planted::DanglingLink, Planted::Fifo, Planted::LinkToFifo,
          Planted::LinkToDevice, Planted::LinkToFolder}) {
        SCOPED_TRACE(Describe(planted));
        testkit::TempFolder folder("kelvarn-output-replace");
        const OutsideFolder outside(folder.Path() / "outside");
        const fs::path inside = folder.Path() / "in", out = inside / "out.bin";
        fs::create_directories(inside);
        outside.Plant(planted, out);
        // A reader on a FIFO planted here, so that a writer that opens it does not wait.
        const int reader =
            planted == Planted::Fifo ? ::open(out.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::string error;
        ASSERT_TRUE(
            OutputFile::WriteWhole(out.string(), "new", 3, error, OutputFile::Link::Replace))
            << error;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
        EXPECT_EQ(FileContents(out), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(inside), fs::directory_iterator()), 1);
        outside.ExpectUnchanged();
        if (reader >= 0) {
            char bytes[8];
            EXPECT_LE(::read(reader, bytes, sizeof bytes), 0) << "bytes written into the FIFO";
            ::close(reader);
        }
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
