// TMemoryStream over its fixed capacity, CreateMemoryStream and CopyToMemoryStream.
#include "archive/memory_stream.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::Contents;
using testkit::StreamOf;

// The i / 256 term shifts the pattern from one 256-byte block to the next: byte 0 is 0, byte 256
// is 1 and byte 4096 is 16. A chunk copied from the wrong block therefore never passes as the
// right one by mere repetition.
Bytes Counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return b;
}

TEST(MemoryStream, CapacityOfZeroOrLessGivesNull) {
    EXPECT_FALSE(CreateMemoryStream(0));
    EXPECT_FALSE(CreateMemoryStream(-5));
}

TEST(MemoryStream, WritesReadBackAndReadsStopAtSize) {
    MemoryStreamPtr s = CreateMemoryStream(10);
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(s->Pos(), 0);
    // End of data is judged by Size, not by capacity, so a new stream with ten free bytes already
    // reports 1.
    EXPECT_EQ(s->Eof(), 1);
    s->WriteInt(0x04030201);
    EXPECT_EQ(s->Size(), 4);
    EXPECT_EQ(s->Pos(), 4);
    s->Seek(0);
    EXPECT_EQ(s->ReadInt(), 0x04030201);
    // A typed read with no byte left yields 0 and raises nothing, unlike a typed write without
    // room.
    EXPECT_EQ(s->ReadByte(), 0);
    EXPECT_EQ(s->Eof(), 1);
}

TEST(MemoryStream, SeekIsBoundedByCapacityNotSize) {
    MemoryStreamPtr s = CreateMemoryStream(10);
    // Seek returns the position it settled on, clamped to 0 and the capacity.
    EXPECT_EQ(s->Seek(20), 10);
    EXPECT_EQ(s->Seek(-3), 0);
    s->WriteInt(-1);
    EXPECT_EQ(s->Seek(8), 8);
    EXPECT_EQ(s->Eof(), 1);
    char b;
    EXPECT_EQ(s->Read(&b, 1), 0);
    // The position is 8 while Size is 4. Writing there makes Size 9 and brings bytes 4 to 7 into
    // the data, where they must read as zeros.
    s->WriteByte(0x55);
    EXPECT_EQ(s->Size(), 9);
    EXPECT_EQ(Contents(s), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x55}));
}

TEST(MemoryStream, AWriteOfNothingBeyondSizeMovesSizeToThePosition) {
    MemoryStreamPtr s = CreateMemoryStream(10);
    s->WriteShort(0x0201);
    s->Seek(7);
    const uint8_t b = 0x99;
    // Even with a count of 0 the write pulls Size up from 2 to the position 7, which exposes five
    // zero bytes.
    EXPECT_EQ(s->Write(&b, 0), 0);
    EXPECT_EQ(s->Size(), 7);
    EXPECT_EQ(s->Pos(), 7);
    EXPECT_EQ(Contents(s), (Bytes{1, 2, 0, 0, 0, 0, 0}));
    s->Seek(3);
    EXPECT_EQ(s->Write(&b, -4), 0);
    EXPECT_EQ(s->Size(), 7);  // Size never shrinks
}

TEST(MemoryStream, WritesStopAtCapacityAndTypedWritesThenRaise) {
    MemoryStreamPtr s = CreateMemoryStream(10);
    Bytes data = Counting(15);
    // Write reports how many bytes it stored, 10 of 15, and leaves it to the caller to notice.
    // WriteByte has no such result, so it raises once the stream is full.
    EXPECT_EQ(s->Write(data.data(), 15), 10);
    EXPECT_EQ(s->Size(), 10);
    EXPECT_THROW(s->WriteByte(1), TStreamWriteException);
    EXPECT_EQ(Contents(s), Bytes(data.begin(), data.begin() + 10));
}

TEST(MemoryStream, ClearKeepsTheBufferContents) {
    MemoryStreamPtr s = StreamOf({1, 2, 3, 4, 5});
    s->Seek(3);
    s->Clear();
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(s->Pos(), 0);
    s->WriteShort(0x0909);
    EXPECT_EQ(s->Size(), 2);
    // This looks past Size into the whole buffer: two bytes are overwritten and the old 3, 4 and 5
    // are still there. Contents would stop at Size and could not show it.
    EXPECT_EQ(Bytes(s->Data(), s->Data() + 5), (Bytes{9, 9, 3, 4, 5}));
}

TEST(MemoryStream, CloseReleasesTheBufferAndLaterReadsAndWritesTouchNothing) {
    MemoryStreamPtr s = StreamOf({1, 2, 3});
    s->Close();
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(s->Pos(), -1);
    EXPECT_EQ(s->Eof(), 1);
    EXPECT_EQ(s->Capacity(), 0);
    char b[4] = {7, 7, 7, 7};
    EXPECT_EQ(s->Read(b, 4), 0);
    EXPECT_EQ(s->Write(b, 4), 0);
    EXPECT_EQ(s->ReadInt(), 0);
    // The 7 put there before the call proves that Read on a closed stream leaves the caller's
    // buffer alone.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(s->Pos(), -1);
}

// A stream over bytes that records the count of every Read asked of it.
class RecordingStream : public TStream {
public:
    explicit RecordingStream(Bytes bytes) : inner_(StreamOf(bytes)) {}
    int Pos() override { return inner_->Pos(); }
    int Size() override { return inner_->Size(); }
    int Seek(int p) override { return inner_->Seek(p); }
    int Read(void* b, int n) override {
        // The count asked for is stored before the read, so a request for 0 bytes is recorded and
        // a short read shows what was wanted, not what came.
        reads.push_back(n);
        return inner_->Read(b, n);
    }
    std::vector<int> reads;

private:
    MemoryStreamPtr inner_;
};

TEST(CopyToMemoryStream, MovesWholeChunksAndRestoresTheSourcePosition) {
    struct Case {
        int offset;
        int length;
        // The requests expected for the length: 10000 is 4096 + 4096 + 1808. The remainder is
        // always requested last, so an exact multiple such as 4096 ends with a request for 0
        // bytes.
        std::vector<int> reads;
    } cases[] = {{100, 10000, {4096, 4096, 1808}}, {0, 4096, {4096, 0}}, {5, 1, {1}}};
    const Bytes source = Counting(12000);
    for (const Case& c : cases) {
        auto stream = std::make_shared<RecordingStream>(source);
        // No case starts or ends at 77, so finding the source there afterwards means the copy put
        // it back.
        stream->Seek(77);
        MemoryStreamPtr copy = CopyToMemoryStream(stream, c.offset, c.length);
        ASSERT_TRUE(copy);
        EXPECT_EQ(stream->reads, c.reads) << c.length;
        EXPECT_EQ(stream->Pos(), 77);
        EXPECT_EQ(copy->Size(), c.length);
        EXPECT_EQ(copy->Pos(), 0);
        EXPECT_EQ(copy->Capacity(), c.length);
        EXPECT_EQ(Contents(copy),
                  Bytes(source.begin() + c.offset, source.begin() + c.offset + c.length));
    }
}

TEST(CopyToMemoryStream, BytesTheSourceDoesNotHoldAreZero) {
    // 5000 bytes, copied for 10000: the second chunk is short, the third empty; none of
    // them may show bytes of an earlier chunk.
    const Bytes source = Counting(5000);
    MemoryStreamPtr copy = CopyToMemoryStream(StreamOf(source), 0, 10000);
    ASSERT_TRUE(copy);
    // Size is the length asked for, not the number of bytes found. The second chunk finds 5000 -
    // 4096 = 904 bytes and the rest has to be filled with zeros.
    EXPECT_EQ(copy->Size(), 10000);
    Bytes expected = source;
    expected.resize(10000, 0);
    EXPECT_EQ(Contents(copy), expected);
}

// Null stands for a length of zero or less, a null source and a file that does not open alike, so
// the result alone does not tell a caller which it was.
TEST(CopyToMemoryStream, NothingToCopyGivesNull) {
    MemoryStreamPtr source = StreamOf({1, 2, 3});
    EXPECT_FALSE(CopyToMemoryStream(source, 0, 0));
    EXPECT_FALSE(CopyToMemoryStream(source, 0, -1));
    EXPECT_FALSE(CopyToMemoryStream(nullptr, 0, 3));
    EXPECT_FALSE(CopyToMemoryStream(u"/nonexistent/kelvarn/file", 0, 3));
    EXPECT_EQ(source->Capacity(), 3);  // the source stays open
}

}  // namespace
}  // namespace kelvarn
