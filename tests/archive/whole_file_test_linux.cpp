// A file whose length the system reports as 0 while it holds bytes (/proc): the reader
// goes on past the known length until a read gives nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "archive/whole_file.h"

namespace kelvarn {
namespace {

TEST(WholeFile, ReadsPastTheLengthTheSystemReports) {
    const char* path = "/proc/self/cmdline";
    std::unique_ptr<FileHandle> handle = FileHandle::Open(path, false);
    ASSERT_TRUE(handle);
    ASSERT_EQ(handle->Length(), 0);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
    ASSERT_FALSE(expected.empty());
    const std::optional<std::vector<uint8_t>> got = ReadToEnd(*handle, SIZE_MAX);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, expected);
}

}  // namespace
}  // namespace kelvarn
