// Commands whose output lands on a full disk (/dev/full, as a file or as standard output)
// end with a message and a failing status; nothing passes as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolRun;

constexpr char kFullDisk[] = "/dev/full";

// The tool with its standard output on the full disk.
ToolRun RunToolIntoFullDisk(const std::vector<std::string>& args) {
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" > /dev/full", KELVARN_TOOL};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shell);
}

struct FullDiskCase {
    const char* what;
    std::vector<std::string> args;  // ARCHIVE and INPUT stand for the scratch files
    bool toStdout;                  // standard output on the full disk instead of -o
    int status;
    std::string err;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.what;
}

class FullDiskOutput : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskOutput, FailsWithAMessage) {
    const FullDiskCase& c = GetParam();
    if (!std::filesystem::exists(kFullDisk)) GTEST_SKIP() << kFullDisk << " is missing";
    ScratchDir dir;
    const std::string archive = dir.File("game.DAT");
    testkit::Bytes level(3000);
    for (size_t i = 0; i < level.size(); ++i) level[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(testkit::ArchiveWriter().Add(0, "LEVEL1", level).WriteFile(archive));
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "ARCHIVE" ? archive : a);
    if (!c.toStdout) args.insert(args.end(), {"-o", kFullDisk});
    const ToolRun run = c.toStdout ? RunToolIntoFullDisk(args) : tooltest::RunTool(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
}

// Every output reports the reason of the failed write with status 1, whether the command
// writes a byte block (extract) or through a stream (the run-length commands).
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDiskOutput,
    ::testing::Values(
        FullDiskCase{"extract -o /dev/full",
                     {"extract", "ARCHIVE", "LEVEL1", "0"},
                     false,
                     1,
                     "kelvarn: cannot write /dev/full: No space left on device\n"},
        FullDiskCase{"extract > /dev/full",
                     {"extract", "ARCHIVE", "LEVEL1", "0"},
                     true,
                     1,
                     "kelvarn: cannot write standard output: No space left on device\n"},
        FullDiskCase{"extract --all -o - > /dev/full",
                     {"extract", "ARCHIVE", "--all", "-o", "-"},
                     true,
                     1,
                     "kelvarn: cannot write standard output: No space left on device\n"},
        FullDiskCase{"rle encode -o /dev/full",
                     {"rle", "encode", "ARCHIVE"},
                     false,
                     1,
                     "kelvarn: cannot write /dev/full: No space left on device\n"},
        FullDiskCase{"rle encode > /dev/full",
                     {"rle", "encode", "ARCHIVE"},
                     true,
                     1,
                     "kelvarn: cannot write standard output: No space left on device\n"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kelvarn
