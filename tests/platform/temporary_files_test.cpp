// Temporary files on every system: the names are told apart from every other name, each
// file is made new under a name of its own, and the sweep removes only left-behind
// temporary files of the form, old enough, and for the final name asked about.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFileName, HasTheFormOfOnlyItsOwnNames) {
    const struct {
        const char* name;
        const char* finalName;
        bool matches;
    } cases[] = {
        {".index.json.4711.0123456789abcdef.tmp", "", true},
        {".index.json.4711.0123456789abcdef.tmp", "index.json", true},
        {".index.json.4711.0123456789abcdef.tmp", "json", false},
        {".index.json.4711.0123456789abcdef.tmp", "A.tmx", false},
        {"..4711.0123456789abcdef.tmp", "", false},             // no final name
        {".index.json.0123456789abcdef.tmp", "", false},        // no process id
        {".index.json.47a1.0123456789abcdef.tmp", "", false},   // process id not a number
        {".index.json.4711.0123456789abcdef0.tmp", "", false},  // 17 digits
        {".index.json.4711.0123456789abcde.tmp", "", false},    // 15 digits
        {".index.json.4711.0123456789ABCDEF.tmp", "", false},   // upper case
        {".index.json.4711.0123456789abcdef.tmpx", "", false},  // another ending
        {"index.json.4711.0123456789abcdef.tmp", "", false},    // not hidden
        {".index.json.Xa9c2Q", "", false},                      // mkstemp's form
        {".NEW.DAT.4711.tmp", "", false},                       // process id alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryFileName(c.name, c.finalName), c.matches)
            << c.name << " for '" << c.finalName << "'";
}

class TemporaryFilesTest : public ScratchFolderTest {
protected:
    TemporaryFilesTest() : ScratchFolderTest("kelvarn-temporary") {}

    // A file under the name, last written the given time ago.
    void PutAged(const std::string& name, fs::file_time_type::duration age) const {
        Put(name, "left");
        fs::last_write_time(folder.Path() / name, fs::file_time_type::clock::now() - age);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder.Path()))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(TemporaryFilesTest, EachIsMadeNewUnderANameOfItsOwnBesideTheFinalName) {
    std::set<std::string> made;
    for (int i = 0; i < 3; ++i) {
        std::string temporary;
        int fd = -1;
        ASSERT_EQ(CreateTemporaryFile(Path("index.json"), temporary, fd), 0);
        EXPECT_EQ(CloseFile(fd), 0);
        const fs::path path(temporary);
        EXPECT_EQ(path.parent_path(), folder.Path());
        const std::string name = path.filename().string();
        EXPECT_TRUE(IsTemporaryFileName(name, "index.json")) << name;
        EXPECT_NE(name.find("." + std::to_string(CurrentProcessId()) + "."), std::string::npos)
            << name;
        made.insert(name);
    }
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(Names(), made);
}

TEST_F(TemporaryFilesTest, TheSweepRemovesOnlyOldTemporaryFilesOfTheNameAsked) {
    PutAged("probe", std::chrono::hours(1));
    if (fs::last_write_time(folder.Path() / "probe") > fs::file_time_type::clock::now())
        GTEST_SKIP() << "this file system does not keep the times it is given";
    fs::remove(folder.Path() / "probe");
    const auto old = kStaleTemporaryAge + std::chrono::minutes(1);
    const auto fresh = std::chrono::seconds(0);
    const std::string stale = ".NEW.DAT.4711.0123456789abcdef.tmp",
                      other = ".OTHER.DAT.4711.0123456789abcdef.tmp",
                      young = ".NEW.DAT.4711.fedcba9876543210.tmp";
    PutAged(stale, old);
    PutAged(other, old);
    PutAged(young, fresh);
    PutAged(".NEW.DAT.AbC123", old);  // another program's form
    PutAged("NEW.DAT", old);
    fs::create_directory(folder.Path() / ".NEW.DAT.4711.00000000000000ff.tmp");

    RemoveStaleTemporaryFiles(folder.Path().string(), "NEW.DAT");
    EXPECT_EQ(Names(), (std::set<std::string>{other, young, ".NEW.DAT.AbC123", "NEW.DAT",
                                              ".NEW.DAT.4711.00000000000000ff.tmp"}));
    // Without a final name every old temporary file goes; a folder stays all the same.
    RemoveStaleTemporaryFiles(folder.Path().string());
    EXPECT_EQ(Names(), (std::set<std::string>{young, ".NEW.DAT.AbC123", "NEW.DAT",
                                              ".NEW.DAT.4711.00000000000000ff.tmp"}));
    EXPECT_EQ(Contents("NEW.DAT"), "left");
}

}  // namespace
}  // namespace kelvarn
