// The file stream's buffer: reads and writes across buffer boundaries and seeks give the
// same bytes as the file holds, whatever the order of the calls; output that the disk
// refuses (/dev/full) raises the write error instead of passing as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "archive/file_stream.h"
#include "archive/rle_streams.h"
#include "tests/archive/archive_files.h"

namespace kelvarn {
namespace {

TEST(FileStreamBuffer, RandomSeeksAndReadsSeeTheFileBytes) {
    const int size = 3 * TFileStream::kBufferSize + 777;
    const testkit::Bytes bytes = Pattern(size);
    TempArchive file(bytes);
    StreamPtr in = OpenInputStream(file.PathText());
    ASSERT_TRUE(in);
    ASSERT_EQ(in->Size(), size);
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Short reads (headers), reads across the buffer's end and reads larger than it.
        int at = static_cast<int>(random() % (size + 20));
        int count = i % 10 == 0 ? TFileStream::kBufferSize + 100 : static_cast<int>(random() % 64);
        ASSERT_EQ(in->Seek(at), at);
        std::vector<uint8_t> got(static_cast<size_t>(count), 0xEE);
        int n = in->Read(got.data(), count);
        int expected = std::max(0, std::min(count, size - at));
        ASSERT_EQ(n, expected) << "at " << at << " count " << count;
        for (int k = 0; k < n; ++k) ASSERT_EQ(got[k], bytes[at + k]) << "at " << at + k;
        ASSERT_EQ(in->Pos(), at + n);
    }
    EXPECT_EQ(in->Seek(-5), in->Pos()) << "a negative offset leaves the position";
    in->Close();
}

TEST(FileStreamBuffer, WritesWithSeeksBackLandWhereTheyWereAimed) {
    TempArchive file({});
    StreamPtr out = OpenOutputStream(file.PathText());
    ASSERT_TRUE(out);
    const testkit::Bytes body = Pattern(2 * TFileStream::kBufferSize + 55);
    out->WriteInt(0);  // a length word patched at the end, as the run-length writer does
    out->WriteBytes(body.data(), static_cast<int>(body.size()));
    const int end = out->Pos();
    out->Seek(0);
    out->WriteInt(0x11223344);
    EXPECT_EQ(out->Seek(end), end);
    out->WriteByte(0x99);
    out->Seek(end + 10);  // a hole of nine zero bytes, then one more byte
    out->WriteByte(0x42);
    EXPECT_EQ(out->Size(), end + 11);
    out->Close();

    std::ifstream in(file.Path(), std::ios::binary);
    testkit::Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testkit::Bytes expected = {0x44, 0x33, 0x22, 0x11};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.push_back(0x99);
    expected.insert(expected.end(), 9, 0);
    expected.push_back(0x42);
    EXPECT_EQ(got, expected);
}

// /dev/full takes every open and refuses every write with "no space left on device".
constexpr char kFullDisk[] = "/dev/full";

StreamPtr OpenFullDisk() {
    return std::filesystem::exists(kFullDisk) ? OpenOutputStream(TextFromBytes(kFullDisk))
                                              : nullptr;
}

struct FullDiskCase {
    const char* what;
    int bytes;         // written with WriteBytes before the step
    bool flushFirst;   // Flush, which must raise, before Close
    bool writeRaises;  // WriteBytes itself raises: more than one buffer of output
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.what;
}

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, OutputThatCannotBeWrittenRaisesTheWriteError) {
    const FullDiskCase& c = GetParam();
    StreamPtr out = OpenFullDisk();
    if (!out) GTEST_SKIP() << kFullDisk << " is missing";
    const testkit::Bytes bytes = Pattern(static_cast<size_t>(c.bytes));
    if (c.writeRaises) {
        EXPECT_THROW(out->WriteBytes(bytes.data(), c.bytes), TStreamWriteException);
    } else {
        EXPECT_NO_THROW(out->WriteBytes(bytes.data(), c.bytes)) << "the bytes fit the buffer";
    }
    if (c.flushFirst) {
        EXPECT_THROW(out->Flush(), TStreamWriteException);
    }
    // The unwritten bytes stay: Close raises too, and releases the file all the same.
    EXPECT_THROW(out->Close(), TStreamWriteException);
    EXPECT_EQ(out->Size(), 0);
    EXPECT_NO_THROW(out->Close()) << "a second Close does nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisk,
    ::testing::Values(FullDiskCase{"a few bytes, then Close", 5, false, false},
                      FullDiskCase{"a few bytes, Flush, then Close", 5, true, false},
                      FullDiskCase{"more than the buffer", 2 * TFileStream::kBufferSize + 1, false,
                                   true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FullDisk, NothingToWriteClosesWithoutError) {
    StreamPtr out = OpenFullDisk();
    if (!out) GTEST_SKIP() << kFullDisk << " is missing";
    EXPECT_NO_THROW(out->Flush());
    EXPECT_NO_THROW(out->Close());
}

// The writers above the file stream pass the error on when they close their file.
TEST(FullDisk, ExpansionIntoAFileOnAFullDiskRaises) {
    if (!std::filesystem::exists(kFullDisk)) GTEST_SKIP() << kFullDisk << " is missing";
    // N = 6, then three plain words.
    MemoryStreamPtr coded = testkit::StreamOf({6, 0, 0, 0, 1, 0, 2, 0, 3, 0});
    EXPECT_THROW(RlewExpand(coded, TextFromBytes(kFullDisk), 0xFEFE), TStreamWriteException);
    RLEStreamPtr writer = WriteRLEStream(TextFromBytes(kFullDisk));
    ASSERT_TRUE(writer);
    writer->WriteBytes("aaaab", 5);
    EXPECT_THROW(writer->Close(), TStreamWriteException);
    EXPECT_EQ(writer->Pos(), -1) << "closed all the same";
}

}  // namespace
}  // namespace kelvarn
