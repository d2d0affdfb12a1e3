// `kelvarn extract --all -o DIR` of more entries than one batch of files holds: every file
// complete under its name, and a file that cannot be written in the middle stops the
// command with every file before it complete and none after it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/output_batch.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using tooltest::RunTool;
using tooltest::ScratchDir;

constexpr int kEntries = static_cast<int>(OutputBatch::kMaxFiles) * 2 + 10;

std::string EntryName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%04d", i);
    return name;
}

std::string EntryBytes(int i) {
    return std::string(static_cast<size_t>(100 + i), static_cast<char>('a' + i % 26));
}

// The names in the folder.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class ExtractAllBatches : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ArchiveWriter writer;
        for (int i = 0; i < kEntries; ++i) {
            const std::string bytes = EntryBytes(i);
            writer.Add(3, EntryName(i), testkit::Bytes(bytes.begin(), bytes.end()));
        }
        ASSERT_TRUE(writer.WriteFile(archive));
    }

    ScratchDir dir;
    const std::string archive = dir.File("game.DAT");
    const std::string out = dir.File("out");
};

// A folder planted under an entry's file name: each case's entry, past one batch or two.
TEST_F(ExtractAllBatches, AFileThatCannotBeWrittenKeepsTheFilesBeforeIt) {
    for (const int failing : {0, static_cast<int>(OutputBatch::kMaxFiles) + 3, kEntries - 1}) {
        SCOPED_TRACE(failing);
        std::filesystem::remove_all(out);
        const std::string blocked = EntryName(failing) + ".3.bin";
        std::filesystem::create_directories(out + "/" + blocked);
        const tooltest::ToolRun run = RunTool({"extract", archive, "--all", "-o", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelvarn: cannot write " + out + "/" + blocked + ": " +
                               std::strerror(EISDIR) + "\n");
        std::set<std::string> expected{blocked};
        for (int i = 0; i < failing; ++i) {
            const std::string file = EntryName(i) + ".3.bin";
            EXPECT_EQ(tooltest::ReadFileBytes(out + "/" + file), EntryBytes(i)) << file;
            expected.insert(file);
        }
        EXPECT_EQ(NamesIn(out), expected);  // no index.json, no temporary file
    }
}

TEST_F(ExtractAllBatches, EveryFileIsCompleteAndTheIndexListsThemAll) {
    const tooltest::ToolRun run = RunTool({"extract", archive, "--all", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected{"index.json"};
    for (int i = 0; i < kEntries; ++i) {
        const std::string file = EntryName(i) + ".3.bin";
        EXPECT_EQ(tooltest::ReadFileBytes(out + "/" + file), EntryBytes(i)) << file;
        expected.insert(file);
    }
    EXPECT_EQ(NamesIn(out), expected);
    const std::string index = tooltest::ReadFileBytes(out + "/index.json");
    EXPECT_NE(index.find("\"file\": \"" + EntryName(kEntries - 1) + ".3.bin\""), std::string::npos);
}

}  // namespace
}  // namespace kelvarn
