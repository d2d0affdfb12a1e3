// The run-length streams: exact output of the control-byte writer, the three decoders,
// their position and Eof rules, short sources, and RlewExpand.
#include "archive/rle_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "archive/memory_stream.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::Contents;
using testkit::StreamOf;

// Joins the parts in the order given. Braced lists convert to Bytes, so a case can put a length
// word from Le32 next to literal packet bytes.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The cast to unsigned makes the shifts well defined for negative lengths too: 6 gives 06 00 00 00
// and -5 gives FB FF FF FF.
Bytes Le32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

Bytes Repeat(uint8_t value, int count) {
    return Bytes(size_t(count), value);
}

// Everything a stream delivers through Read until Eof, in blocks of the given size.
Bytes ReadAll(TStream& stream, int block = 4096) {
    Bytes out, chunk(static_cast<size_t>(block));
    int n;
    // A Read that returns less than a block does not end the loop; only a return of 0 or less
    // does. That lets streams that stop inside a block be collected in full.
    while ((n = stream.Read(chunk.data(), block)) > 0)
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
    return out;
}

// The coding of the bytes made by a writer over a memory stream, closed.
Bytes Encode(const Bytes& input) {
    // The capacity is a hard limit, so it has to cover the worst coding. A literal packet of one
    // byte takes two, and the length word adds four, so twice the input plus 64 is enough.
    MemoryStreamPtr target = CreateMemoryStream(int(input.size()) * 2 + 64);
    RLEStreamPtr writer = WriteRLEStream(target);
    // An empty input makes no write at all, so the four zero bytes expected for it come from
    // opening and closing alone.
    if (!input.empty()) writer->WriteBytes(input.data(), int(input.size()));
    // Close has to come before Contents: it puts out the packet still being built and sets the
    // length word to the final count.
    writer->Close();
    return Contents(target);
}

Bytes Decode(const Bytes& coded, int block = 4096) {
    RLEStreamPtr reader = ReadRLEStream(StreamOf(coded));
    return ReadAll(*reader, block);
}

// Both ends are included, so Iota(0, 127) has 128 bytes. The counter is an int because a uint8_t
// would wrap after 255 and the loop for Iota(0, 255) would never end.
Bytes Iota(int from, int to) {
    Bytes b;
    for (int v = from; v <= to; ++v) b.push_back(uint8_t(v));
    return b;
}

// ---- The control-byte writer ----

struct EncodeCase {
    // Becomes the suffix of the gtest name, so it must be unique within the suite and hold letters
    // and digits only, without spaces.
    const char* name;
    Bytes input;
    // The whole output including the four-byte length word, unlike the packets field of
    // DecodeCase, which leaves it out.
    Bytes coded;
};
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class RleEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// The coded bytes are written by hand and checked in both directions, so a mistake made alike by
// writer and reader cannot cancel out as it could in a pure round trip.
TEST_P(RleEncodeTest, WritesExactPackets) {
    EXPECT_EQ(Encode(GetParam().input), GetParam().coded);
    EXPECT_EQ(Decode(GetParam().coded), GetParam().input);
}

// A literal packet of n bytes has the control 0x80 + n - 1, and a run of n copies has n - 3. Three
// literals thus give 0x82, 128 literals 0xFF, four copies 0x01 and 130 copies 0x7F. For 131 copies
// the full run leaves one byte, which becomes the literal packet 0x80, 'x'. Two equal bytes are
// too short for a run and stay literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RleEncodeTest,
    ::testing::Values(
        EncodeCase{"Empty", {}, {0, 0, 0, 0}},
        EncodeCase{"ThreeDifferent", {'a', 'b', 'c'}, {3, 0, 0, 0, 0x82, 'a', 'b', 'c'}},
        EncodeCase{
            "LiteralThenRunOfThree", {'A', 'B', 'B', 'B'}, {4, 0, 0, 0, 0x80, 'A', 0x00, 'B'}},
        EncodeCase{"TwoEqualStayLiteral", {'A', 'A'}, {2, 0, 0, 0, 0x81, 'A', 'A'}},
        EncodeCase{"LongestRun", Repeat('x', 130), {0x82, 0, 0, 0, 0x7F, 'x'}},
        EncodeCase{"RunPlusOne", Repeat('x', 131), {0x83, 0, 0, 0, 0x7F, 'x', 0x80, 'x'}},
        EncodeCase{"RunOfFourAfterLiterals", {1, 2, 7, 7, 7, 7}, {6, 0, 0, 0, 0x81, 1, 2, 0x01, 7}},
        EncodeCase{"FullLiteralPacketThenOne", Iota(0, 128),
                   Concat({{0x81, 0, 0, 0, 0xFF}, Iota(0, 127), {0x80, 128}})},
        // 127 literals, then a pair that does not become a run: the full packet takes
        // the first of the pair, the second opens the next packet.
        EncodeCase{"PairCrossesFullPacket", Concat({Iota(0, 126), {200, 200, 201}}),
                   Concat({{130, 0, 0, 0, 0xFF}, Iota(0, 126), {200, 0x81, 200, 201}})},
        EncodeCase{"PendingPairAtFullPacket", Concat({Iota(0, 126), {200, 200}}),
                   Concat({{129, 0, 0, 0, 0xFF}, Iota(0, 126), {200, 0x80, 200}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RleWriter, CountsTheBytesWritten) {
    MemoryStreamPtr target = CreateMemoryStream(64);
    RLEStreamPtr writer = WriteRLEStream(target);
    writer->WriteString(T("\xFF\xFF\x02"));
    // ByteCount already includes bytes that wait in the unfinished packet, while Pos stays 0 and
    // Eof stays 1 however much has been written.
    EXPECT_EQ(writer->ByteCount(), 3);
    EXPECT_EQ(writer->Pos(), 0);
    EXPECT_EQ(writer->Eof(), 1);
    uint8_t b = 0;
    EXPECT_EQ(writer->Read(&b, 1), 0);
    EXPECT_EQ(writer->ReadOneByte(), 0);
    writer->Close();
    EXPECT_EQ(Contents(target), Bytes({3, 0, 0, 0, 0x82, 0xFF, 0xFF, 2}))
        << "reading does not disturb the packet being written";
    EXPECT_EQ(writer->Write("x", 1), 0) << "a closed writer stores nothing";
}

TEST(RleWriter, FlushInTheMiddleKeepsOneValidCoding) {
    // The 8 that ends the first part and the two that start the second would form a run of three,
    // but the flush falls between them. The first 8 is already out as a literal, so after the
    // second part only the length and the decoded bytes are checked, not the exact packets.
    Bytes first = {5, 5, 5, 5, 9, 8}, second = {8, 8, 1, 2, 3};
    MemoryStreamPtr target = CreateMemoryStream(256);
    RLEStreamPtr writer = WriteRLEStream(target);
    writer->WriteBytes(first.data(), int(first.size()));
    writer->Flush();
    // Flush also brings the length word up to date: 6 bytes so far, as a run of four 5s (0x01) and
    // two literals (0x81).
    EXPECT_EQ(Contents(target), Concat({Le32(6), {0x01, 5, 0x81, 9, 8}}));
    EXPECT_EQ(target->Pos(), target->Size()) << "the writer returns to the end of its data";
    writer->WriteBytes(second.data(), int(second.size()));
    writer->Close();
    Bytes coded = Contents(target);
    // The length word counts the input of the whole stream, 6 + 5 = 11, and not just what came
    // after the flush.
    EXPECT_EQ(Bytes(coded.begin(), coded.begin() + 4), Le32(11));
    EXPECT_EQ(Decode(coded), Concat({first, second}));
}

TEST(RleWriter, PatchesTheLengthWordWhereItWasWritten) {
    MemoryStreamPtr target = CreateMemoryStream(64);
    // These bytes move the length word to offset 3. A writer that went back to offset 0 to patch
    // it would overwrite them.
    target->WriteBytes("\x11\x22\x33", 3);
    RLEStreamPtr writer = WriteRLEStream(target);
    writer->WriteBytes("abc", 3);
    writer->Close();
    EXPECT_EQ(Contents(target), Concat({{0x11, 0x22, 0x33}, Le32(3), {0x82, 'a', 'b', 'c'}}));
}

TEST(RleWriter, ClosingLeavesACallersStreamOpen) {
    MemoryStreamPtr target = CreateMemoryStream(64);
    RLEStreamPtr writer = WriteRLEStream(target);
    writer->WriteBytes("ab", 2);
    writer->Close();
    EXPECT_EQ(writer->Size(), 0);
    EXPECT_EQ(writer->Pos(), -1);
    // Four bytes of length word, the control 0x81 and two literals make 7. The position must be
    // back here after the length is patched, or the next write by the caller would land inside the
    // coding.
    EXPECT_EQ(target->Pos(), 7);
    target->WriteByte(0x42);  // still open and writable
    EXPECT_EQ(target->Size(), 8);
    writer->Close();  // a second Close changes nothing
    EXPECT_EQ(target->Size(), 8);
}

// Random inputs made of runs and literal stretches of all lengths around the packet
// limits; each one encoded, then decoded in blocks of several sizes.
TEST(RleWriter, RoundTripsRandomData) {
    // The fixed seed makes mt19937 give the same numbers on every run, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        Bytes input;
        const int pieces = 1 + int(random() % 20);
        for (int p = 0; p < pieces; ++p) {
            // Lengths go from 1 to 300, past both packet limits of 128 literals and 130 copies.
            // Neighbouring pieces can share a value and so merge into still longer runs.
            const int length = 1 + int(random() % 300);
            if (random() % 2) {
                input.insert(input.end(), size_t(length), uint8_t(random() % 4));
            } else {
                // With only three values, pairs and short runs turn up often inside a stretch,
                // which exercises the choice between literal and run.
                for (int i = 0; i < length; ++i) input.push_back(uint8_t(random() % 3));
            }
        }
        const Bytes coded = Encode(input);
        // Blocks of 1 and 7 make Read stop and resume inside packets, 130 is the length of the
        // longest run, and 4096 takes many packets in one call.
        for (int block : {1, 7, 130, 4096}) ASSERT_EQ(Decode(coded, block), input) << round;
    }
}

// ---- The control-byte reader ----

struct DecodeCase {
    const char* name;
    Bytes packets;
    Bytes decoded;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class RleDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RleDecodeTest, ExpandsPackets) {
    const Bytes& want = GetParam().decoded;
    // The length word is computed from the expected bytes, so N ends exactly with the last packet
    // and cuts nothing off.
    EXPECT_EQ(Decode(Concat({Le32(int(want.size())), GetParam().packets})), want);
}

// Controls from 128 up mean control - 127 literals, and those below mean control + 3 copies of the
// next byte. Mixed therefore reads as two literals 1, 2, then four copies of 3, then the single
// literal 4.
INSTANTIATE_TEST_SUITE_P(
    Controls, RleDecodeTest,
    ::testing::Values(DecodeCase{"Control128OneLiteral", {128, 'q'}, {'q'}},
                      DecodeCase{"Control255FullLiteral", Concat({{255}, Iota(1, 128)}),
                                 Iota(1, 128)},
                      DecodeCase{"Control0ThreeCopies", {0, 'z'}, Repeat('z', 3)},
                      DecodeCase{"Control127LongestRun", {127, 'z'}, Repeat('z', 130)},
                      DecodeCase{"Mixed", {129, 1, 2, 1, 3, 128, 4}, {1, 2, 3, 3, 3, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bulk Read and ReadOneByte agree byte for byte and leave the same state after every
// block, including when N ends in the middle of a packet.
TEST(RleReader, BulkReadKeepsTheStateOfSingleBytes) {
    // The packets give 8 copies of 'r', the literals 1 to 4, the literal 9 and 3 copies of 'k', 16
    // bytes in all. N is 17, so it ends after the first of the 128 literals in the last packet.
    const Bytes packets = {5, 'r', 131, 1, 2, 3, 4, 128, 9, 0, 'k', 255};
    constexpr int kDecoded = 17;
    Bytes coded = Concat({Le32(kDecoded), packets, Iota(10, 137)});
    RLEStreamPtr bulk = ReadRLEStream(StreamOf(coded));
    RLEStreamPtr single = ReadRLEStream(StreamOf(coded));
    // ReadOneByte leaves Pos, so the single bytes are counted here, up to N.
    int singles = 0;
    // The blocks end at positions 3, 4, 9, 11 and 15, which lie inside the run of 'r', the packet
    // of four literals and the run of 'k'. The last one asks for 100 and gets the 2 bytes left
    // before N.
    for (int block : {3, 1, 5, 2, 4, 100}) {
        Bytes got(static_cast<size_t>(block)), want;
        got.resize(size_t(bulk->Read(got.data(), block)));
        for (; int(want.size()) < block && singles < kDecoded; ++singles)
            want.push_back(uint8_t(single->ReadOneByte()));
        ASSERT_EQ(got, want);
        // A difference in packet state would not show in the bytes of this block, only in a later
        // one, so it is compared after each block.
        EXPECT_EQ(bulk->CurrentPacket(), single->CurrentPacket());
        EXPECT_EQ(bulk->Pos(), singles);
    }
    EXPECT_EQ(bulk->Pos(), kDecoded);
    EXPECT_EQ(bulk->Eof(), 1);
}

// Control 131 asks for four literals and the three missing ones come out as zeros. Control 2 gives
// five copies. In both cases the output stops far short of the 1000 in the length word.
TEST(RleReader, ShortSourceEndsAfterThePacketInProgress) {
    // A literal packet of 4 with one byte present, N far larger.
    EXPECT_EQ(Decode(Concat({Le32(1000), {131, 'a'}})), Bytes({'a', 0, 0, 0}));
    // A run at the very end is delivered whole, then the stream ends.
    EXPECT_EQ(Decode(Concat({Le32(1000), {2, 'b'}})), Repeat('b', 5));
}

TEST(RleReader, ReadOneByteLeavesPosAndSeekMovesNothing) {
    MemoryStreamPtr source = StreamOf(Concat({Le32(4), {0, 'x', 128, 'y'}}));
    RLEStreamPtr reader = ReadRLEStream(source);
    EXPECT_EQ(source->Pos(), 4) << "just behind the length word";
    EXPECT_EQ(reader->ReadOneByte(), 'x');
    EXPECT_EQ(reader->Pos(), 0);
    EXPECT_EQ(reader->Seek(0), -1);
    EXPECT_EQ(reader->Pos(), 0);
    EXPECT_EQ(source->Pos(), 6);
    // Read may still take 4 bytes, as the 'x' read alone was not counted, but only three are left
    // in the source. The stream ends there with Pos one short of N.
    EXPECT_EQ(ReadAll(*reader), Bytes({'x', 'x', 'y'}));
    EXPECT_EQ(reader->Pos(), 3) << "only Read counts";
}

TEST(RleReader, StartPosIsBehindTheLengthWordOfACallersStream) {
    MemoryStreamPtr source = StreamOf(Concat({{7, 7}, Le32(1), {128, 'm'}}));
    // The reader takes the length word from where the caller's stream stands, so 2 + 4 gives 6,
    // and the two packet bytes then lead to 8.
    source->Seek(2);
    RLEStreamPtr reader = ReadRLEStream(source);
    EXPECT_EQ(source->Pos(), 6);
    EXPECT_EQ(reader->ReadByte(), 'm');
    reader->Close();
    EXPECT_EQ(source->Pos(), 8) << "the caller's stream stays open where the reader left it";
}

TEST(RleReader, WritingToAReaderStoresNothing) {
    RLEStreamPtr reader = ReadRLEStream(StreamOf(Concat({Le32(1), {128, 'm'}})));
    EXPECT_EQ(reader->Write("a", 1), 0);
    // Write reports the shortfall by its count, while a typed write has no count to return and
    // raises instead.
    EXPECT_THROW(reader->WriteByte(1), TStreamWriteException);
}

// ---- Flag-byte and flag-word readers ----

TEST(RlebReader, ExpandsRunsBehindTheFlag) {
    struct Case {
        Bytes coded;
        Bytes decoded;
    };
    // A run is the flag, a count and a value, with count 0 standing for 256. A data byte equal to
    // the flag has to be coded as a run of one, as in the third case. In the last case only the
    // middle three bytes are a run; the 1 and the 2 are plain.
    const Case cases[] = {
        {{0xFF, 5, 'A'}, Repeat('A', 5)},
        {{0xFF, 0, 'A'}, Repeat('A', 256)},
        {{0xFF, 1, 0xFF}, {0xFF}},
        {{1, 0xFF, 2, 'c', 2}, {1, 'c', 'c', 2}},
    };
    for (const Case& c : cases) {
        RLEBStreamPtr reader =
            ReadRLEBStream(StreamOf(Concat({Le32(int(c.decoded.size())), c.coded})), 0xFF);
        EXPECT_EQ(ReadAll(*reader, 7), c.decoded);
        EXPECT_EQ(reader->Pos(), int(c.decoded.size()));
    }
}

// Only the length word ends this stream: one source byte is followed by zeros up to 4. The
// control-byte reader would stop after its current packet instead.
TEST(RlebReader, ShortSourceDecodesZerosUntilN) {
    RLEBStreamPtr reader = ReadRLEBStream(StreamOf(Concat({Le32(4), {'a'}})), 0xFF);
    EXPECT_EQ(ReadAll(*reader), Bytes({'a', 0, 0, 0}));
}

TEST(RlewReader, CountZeroIsFullRunAndOddLengthEndsOnALowByte) {
    // Flag, count and value are words with the low byte first, so the flag 0x00FF is stored as FF
    // 00. A count of 0 stands for 65536 words, which is 131072 bytes. The odd block size of 999
    // makes Read stop between the two bytes of a word.
    RLEWStreamPtr run =
        ReadRLEWStream(StreamOf(Concat({Le32(131072), {0xFF, 0, 0, 0, 0x41, 0x42}})), 0xFF);
    Bytes want;
    for (int i = 0; i < 65536; ++i) want.insert(want.end(), {0x41, 0x42});
    EXPECT_EQ(ReadAll(*run, 999), want);

    RLEWStreamPtr odd = ReadRLEWStream(StreamOf(Concat({Le32(3), {1, 2, 3, 4}})), 0xFF);
    EXPECT_EQ(ReadAll(*odd), Bytes({1, 2, 3}));
}

TEST(RlewReader, RunOfThreeWords) {
    // The flag 0x1234 is stored as 34 12. Three copies of CD AB give 6 bytes and the plain word 9,
    // 8 makes up the 8 of N.
    RLEWStreamPtr reader =
        ReadRLEWStream(StreamOf(Concat({Le32(8), {0x34, 0x12, 3, 0, 0xCD, 0xAB, 9, 8}})), 0x1234);
    EXPECT_EQ(ReadAll(*reader, 3), Bytes({0xCD, 0xAB, 0xCD, 0xAB, 0xCD, 0xAB, 9, 8}));
}

// The rules the three readers share, one row per reader.
TEST(RunLengthReaders, SharedRules) {
    using Open = std::function<std::shared_ptr<TRunLengthStream>(const Bytes&)>;
    // The flags 0xFF and 0xFFFF do not occur in the packet bytes used below. The same bytes are
    // thus literal packets to the first reader and plain data to the other two.
    const std::pair<const char*, Open> readers[] = {
        {"rle", [](const Bytes& b) { return ReadRLEStream(StreamOf(b)); }},
        {"rleb", [](const Bytes& b) { return ReadRLEBStream(StreamOf(b), 0xFF); }},
        {"rlew", [](const Bytes& b) { return ReadRLEWStream(StreamOf(b), 0xFFFF); }},
    };
    for (const auto& [name, open] : readers) {
        SCOPED_TRACE(name);
        // A negative N is an empty stream; typed reads there yield 0.
        auto empty = open(Concat({Le32(-5), {128, 1, 2, 3}}));
        EXPECT_EQ(empty->Eof(), 1);
        EXPECT_EQ(empty->ReadShort(), 0);
        EXPECT_EQ(empty->Pos(), 0);

        auto two = open(Concat({Le32(2), {128, 1, 128, 2}}));
        EXPECT_EQ(two->Size(), 2);
        EXPECT_EQ(two->Seek(1), -1);
        EXPECT_EQ(two->Write("x", 1), 0);
        two->ReadOneByte();
        // The name is a char pointer, so one side is made a std::string to compare text and not
        // addresses. Only the control-byte reader leaves Pos alone in ReadOneByte.
        EXPECT_EQ(two->Pos(), name == std::string("rle") ? 0 : 1);
        two->Close();
        EXPECT_EQ(two->Size(), 0);
        EXPECT_EQ(two->Pos(), -1);
        // A closed reader counts as ended although its Pos of -1 differs from its Size of 0.
        EXPECT_EQ(two->Eof(), 1);
        uint8_t b;
        EXPECT_EQ(two->Read(&b, 1), 0);
    }
}

TEST(RunLengthReaders, MissingFileGivesNull) {
    const Text missing = T("/nonexistent/kelvarn/none.rle");
    EXPECT_EQ(ReadRLEStream(missing), nullptr);
    EXPECT_EQ(ReadRLEBStream(missing, 1), nullptr);
    EXPECT_EQ(ReadRLEWStream(missing, 1), nullptr);
    // The directory itself does not exist, so a writer cannot create the file either.
    EXPECT_EQ(WriteRLEStream(missing), nullptr);
    EXPECT_EQ(ReadRLEStream(StreamSource()), nullptr);
}

TEST(RunLengthFiles, WriterAndReaderOverFilesRoundTrip) {
    // The process id keeps test processes that run at the same time from using one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-rle-" + std::to_string(::getpid()) + ".bin"))
                                 .string();
    Bytes input = Concat({Repeat(3, 200), Iota(0, 255), {9, 9}});
    RLEStreamPtr writer = WriteRLEStream(TextFromBytes(path));
    ASSERT_TRUE(writer);
    writer->WriteBytes(input.data(), int(input.size()));
    // The writer must be closed before the file is opened again, so that the last packet and the
    // final length are in it.
    writer->Close();
    RLEStreamPtr reader = ReadRLEStream(TextFromBytes(path));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Size(), int(input.size()));
    EXPECT_EQ(ReadAll(*reader), input);
    reader->Close();
    std::filesystem::remove(path);
}

// ---- RlewExpand ----

Bytes Expand(const Bytes& coded, uint16_t flag) {
    // The room of 1048576 bytes exceeds the largest length word used below, 1000000, so an
    // expansion that wrongly ran on to N would show up as extra bytes.
    MemoryStreamPtr out = CreateMemoryStream(1 << 20);
    RlewExpand(StreamOf(coded), out, flag);
    return Contents(out);
}

TEST(RlewExpand, ExpandsWholeWords) {
    struct Case {
        const char* name;
        Bytes coded;
        uint16_t flag;
        Bytes expanded;
    };
    // Here N is only checked between items, and items are whole words. A length of 3 writes two
    // words, and a run of three words is written in full though N is 2. A count of 0 writes
    // nothing, unlike in the RLEW reader. With flag 0 the zeros met past the source end would be
    // empty runs that never advance, so the expansion has to stop there.
    const Case cases[] = {
        {"CountZeroGivesNothing",
         Concat({Le32(2), {0xFF, 0, 0, 0, 0x41, 0x42, 0x43, 0x44}}),
         0xFF,
         {0x43, 0x44}},
        {"OddLengthWritesWholeWord", Concat({Le32(3), {1, 2, 3, 4, 5, 6}}), 0xFF, {1, 2, 3, 4}},
        {"RunPassesN",
         Concat({Le32(2), {0xFF, 0xFF, 3, 0, 0x41, 0x42}}),
         0xFFFF,
         {0x41, 0x42, 0x41, 0x42, 0x41, 0x42}},
        {"ShortSourceGivesPlainZeros", Concat({Le32(6), {1, 0}}), 0xFFFF, {1, 0, 0, 0, 0, 0}},
        {"FlagZeroEndsAtSourceEnd", Concat({Le32(1000000), {1, 0}}), 0, {1, 0}},
        {"FlagZeroRunThenEnd", Concat({Le32(1000000), {0, 0, 2, 0, 7, 7}}), 0, {7, 7, 7, 7}},
        {"NegativeLength", Concat({Le32(-2), {1, 0}}), 0xFFFF, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.coded, c.flag), c.expanded) << c.name;
}

TEST(RlewExpand, UnopenableStreamsChangeNothing) {
    MemoryStreamPtr out = CreateMemoryStream(16);
    RlewExpand(T("/nonexistent/kelvarn/in"), out, 1);
    EXPECT_EQ(out->Size(), 0);
    MemoryStreamPtr in = StreamOf(Concat({Le32(2), {1, 2}}));
    // There is no output to look at, so this passes as long as the call returns without raising.
    RlewExpand(in, T("/nonexistent/kelvarn/out"), 1);
}

}  // namespace
}  // namespace kelvarn
