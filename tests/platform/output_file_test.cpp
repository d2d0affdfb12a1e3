// OutputFile on every system: a committed file holds exactly what was written and
// replaces what the name held; an output that is dropped uncommitted, or that cannot be
// opened, leaves the folder as it was, with the reason of the failure.
#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/scratch_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ScratchFolderTest {
protected:
    OutputFileTest() : ScratchFolderTest("kelvarn-output") {}
};

// Commit and CommitCopy (the same without waiting for the disk).
TEST_F(OutputFileTest, ACommitReplacesTheFileWithExactlyTheBytesWritten) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "CommitCopy" : "Commit");
        Put("out.bin", "old contents that are longer");
        // More than the buffer, in pieces of both sizes, with CR LF and NUL bytes kept.
        std::string bytes(200 * 1024, 'x');
        bytes += std::string("\r\n\0end", 6);
        std::string error;
        std::unique_ptr<OutputFile> out = OutputFile::Open(Path("out.bin"), error);
        ASSERT_TRUE(out) << error;
        EXPECT_TRUE(out->Write(bytes.data(), 10));
        EXPECT_TRUE(out->Write(bytes.data() + 10, bytes.size() - 10));
        EXPECT_EQ(Contents("out.bin"), "old contents that are longer");
        ASSERT_TRUE(copy ? out->CommitCopy() : out->Commit()) << out->Error();
        EXPECT_EQ(Contents("out.bin"), bytes);
        EXPECT_EQ(FolderListing(folder.Path()), "out.bin\n");
    }
}

TEST_F(OutputFileTest, AnOutputDroppedUncommittedLeavesTheOldFileAlone) {
    Put("out.bin", "old");
    {
        std::string error;
        std::unique_ptr<OutputFile> out = OutputFile::Open(Path("out.bin"), error);
        ASSERT_TRUE(out) << error;
        EXPECT_TRUE(out->Write("new", 3));
    }
    EXPECT_EQ(Contents("out.bin"), "old");
    EXPECT_EQ(FolderListing(folder.Path()), "out.bin\n");
}

TEST_F(OutputFileTest, OutputsThatCannotBeOpenedTellWhy) {
    fs::create_directory(folder.Path() / "sub");
    struct Case {
        std::string path, reason;
    };
    for (const Case& c : {Case{Path("sub"), std::strerror(EISDIR)},
                          Case{Path("missing/out.bin"), std::strerror(ENOENT)}}) {
        std::string error;
        EXPECT_FALSE(OutputFile::WriteWhole(c.path, "x", 1, error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    EXPECT_EQ(FolderListing(folder.Path()), "sub\n");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "sub"));
}

}  // namespace
}  // namespace kelvarn
