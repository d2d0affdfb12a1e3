// Whole files read through their handle: every byte up to the end, no more than the
// limit, and the same bytes whatever the length against the pieces the reader takes.
#include "archive/whole_file.h"

#include <gtest/gtest.h>

#include "tests/archive/archive_files.h"

namespace kelvarn {
namespace {

TEST(WholeFile, ReadsEveryByteUpToTheLimit) {
    const struct {
        size_t size, limit, expected;
    } cases[] = {
        {0, SIZE_MAX, 0},          // an empty file
        {104, SIZE_MAX, 104},      // a .kvlevel's size: far less than a piece
        {70001, SIZE_MAX, 70001},  // more than the pieces read after the known length
        {70001, 70001, 70001},     // exactly the limit
        {70001, 70002, 70001},     // the limit one past the file, as the import's bound
        {70001, 100, 100},         // cut at the limit
        {70001, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        const testkit::Bytes bytes = Pattern(c.size);
        TempArchive file(bytes);
        std::unique_ptr<FileHandle> handle = FileHandle::Open(file.Path(), false);
        ASSERT_TRUE(handle);
        const std::optional<std::vector<uint8_t>> got = ReadToEnd(*handle, c.limit);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, testkit::Bytes(bytes.begin(), bytes.begin() + c.expected));
    }
}

TEST(WholeFile, ReadFailsOnAClosedHandle) {
    TempArchive file(Pattern(10));
    std::unique_ptr<FileHandle> handle = FileHandle::Open(file.Path(), false);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->Close());
    EXPECT_FALSE(ReadToEnd(*handle, SIZE_MAX));
}

}  // namespace
}  // namespace kelvarn
