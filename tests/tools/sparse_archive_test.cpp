// A sparse archive of 4.4 GB made by growing an empty file: every header reads as
// zeros, so the walk steps 37 bytes at a time until an entry would reach beyond 2 GiB,
// which ends list and extract as a damaged archive with the offset, in bounded memory,
// on every system. Skipped where a POSIX file system keeps no sparse files, and in
// sanitizer builds (58 million headers take minutes there).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tests/tools/run_tool.h"

namespace kelvarn {
namespace {

using tooltest::kSanitized;
using tooltest::RunTool;
using tooltest::ScratchDir;

TEST(SparseArchive, WalksEndAtTwoGibibytesAsDamage) {
    if (kSanitized) GTEST_SKIP() << "too slow under the sanitizers";
    ScratchDir dir;
    const std::string archive = dir.File("sparse.DAT");
    std::error_code failed;
    { std::ofstream(archive, std::ios::binary); }
    std::filesystem::resize_file(archive, uint64_t{4400} << 20, failed);
    if (failed) GTEST_SKIP() << "no file of 4.4 GB here";
#ifndef _WIN32
    struct stat info;
    if (stat(archive.c_str(), &info) != 0 || info.st_blocks * 512 > (1 << 20))
        GTEST_SKIP() << "no sparse files here";
#endif
    const std::string damage = "kelvarn: " + archive +
                               ": not a DAT archive, or damaged (an entry reaches beyond 2 GiB "
                               "at offset 2147483626)\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", archive, "5"},
          std::vector<std::string>{"extract", archive, "NONE", "0", "-o", dir.File("x")}}) {
        const auto run = RunTool(args);
        EXPECT_EQ(run.status, 255) << args[0];
        EXPECT_EQ(run.err, damage) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
}

}  // namespace
}  // namespace kelvarn
