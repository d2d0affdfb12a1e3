// The file-system calls on every system: what a path names, whether two paths name one
// file, folders made, files renamed over others and removed.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/platform/scratch_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

// Checks path queries and file changes against real files in the scratch folder that the fixture's
// base class provides. The fixture tests build their own starting files with Put, call the
// functions on Path(name), then compare returned errno values or what the folder holds. The last
// test takes no fixture, since it only examines strings.
class FileSystemTest : public ScratchFolderTest {
protected:
    FileSystemTest() : ScratchFolderTest("kelvarn-file-system") {}
};

TEST_F(FileSystemTest, WhatAPathNames) {
    Put("file.bin", "x");
    fs::create_directory(folder.Path() / "sub");
    const struct {
        std::string name;
        int folderState;
        bool otherThanRegular;
    } cases[] = {
        {"sub", 0, true},
        {"file.bin", ENOTDIR, false},
        {"missing", ENOENT, false},
    };
    // A missing name gives ENOENT as a folder state, yet does not count as other than a regular
    // file.
    for (const auto& c : cases) {
        EXPECT_EQ(FolderState(Path(c.name)), c.folderState) << c.name;
        EXPECT_EQ(IsOtherThanRegularFile(Path(c.name)), c.otherThanRegular) << c.name;
        EXPECT_FALSE(IsSymbolicLink(Path(c.name))) << c.name;
    }
}

// Equal bytes do not make two names one file, and a missing path matches nothing, not even itself.
TEST_F(FileSystemTest, TwoPathsNameOneFileOnlyWhenBothLeadToIt) {
    Put("a.bin", "same bytes");
    Put("b.bin", "same bytes");
    EXPECT_TRUE(IsSameFile(Path("a.bin"), Path("a.bin")));
    EXPECT_TRUE(IsSameFile(Path("a.bin"), Path("./a.bin")));
    EXPECT_FALSE(IsSameFile(Path("a.bin"), Path("b.bin")));
    EXPECT_FALSE(IsSameFile(Path("a.bin"), Path("missing")));
    EXPECT_FALSE(IsSameFile(Path("missing"), Path("missing")));
}

TEST_F(FileSystemTest, FoldersAreMadeOnceAndFilesRenamedOverOthersAndRemoved) {
    EXPECT_EQ(MakeFolder(Path("sub")), 0);
    // Making a folder that already exists counts as success, but a missing parent is not created
    // and gives ENOENT.
    EXPECT_EQ(MakeFolder(Path("sub")), 0);
    EXPECT_EQ(MakeFolder(Path("missing/sub")), ENOENT);
    Put("new.bin", "new");
    Put("old.bin", "old");
    EXPECT_EQ(RenameOver(Path("new.bin"), Path("old.bin")), 0);
    EXPECT_EQ(Contents("old.bin"), "new");
    EXPECT_FALSE(fs::exists(folder.Path() / "new.bin"));
    EXPECT_EQ(RenameOver(Path("new.bin"), Path("old.bin")), ENOENT);
    RemoveFile(Path("old.bin"));
    // Removing a name that is already gone must be harmless.
    RemoveFile(Path("old.bin"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "sub"));
    EXPECT_FALSE(fs::exists(folder.Path() / "old.bin"));
}

TEST(FileNameStart, AfterTheLastSeparator) {
#ifdef _WIN32
    constexpr size_t kAfterBackslash = 6;
#else
    constexpr size_t kAfterBackslash = 4;  // a backslash is part of a name
#endif
    // In a\b/c\name.tmx the slash is at index 3 and the last backslash at 5, so the name starts at
    // 6 where backslashes separate and at 4 elsewhere.
    const struct {
        std::string path;
        size_t start;
    } cases[] = {{"name.tmx", 0},
                 {"/name.tmx", 1},
                 {"a/b/name.tmx", 4},
                 {"a\\b/c\\name.tmx", kAfterBackslash}};
    for (const auto& c : cases) EXPECT_EQ(FileNameStart(c.path), c.start) << c.path;
}

}  // namespace
}  // namespace kelvarn
