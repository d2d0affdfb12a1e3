// The byte stream contract: typed reads and writes, lines, fixed-length text fields,
// the file stream, the stream view and the open functions.
#include "archive/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "archive/file_stream.h"
#include "archive/memory_stream.h"
#include "tests/archive/archive_files.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::Contents;
using testkit::StreamOf;

struct ReadCase {
    // Free text with spaces and commas, which gtest does not accept in test names. The suite is
    // therefore named by index, and this text goes into the failure messages.
    const char* what;
    Bytes bytes;
    // Returns the widest type so that one table can hold all the typed reads: an unsigned short
    // stays 65534 and a signed int stays -2.
    std::function<int64_t(TStream&)> read;
    int64_t value;
    int posAfter;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class TypedReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TypedReads, GiveLittleEndianValuesAndZeroAtTheEnd) {
    const ReadCase& c = GetParam();
    MemoryStreamPtr s = StreamOf(c.bytes);
    EXPECT_EQ(c.read(*s), c.value) << c.what;
    EXPECT_EQ(s->Pos(), c.posAfter) << c.what;
    // Each case uses up all its bytes, so the stream must be at its end even where fewer were left
    // than the type needs.
    EXPECT_EQ(s->Eof(), 1) << c.what;
}

// Missing high bytes count as zero: 01 02 03 read as an int gives 0x030201, and the position moves
// only by the three bytes that exist. The eight bytes of the long form 0x8000000000000001, which
// is INT64_MIN + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedReads,
    ::testing::Values(
        ReadCase{"short, one byte left", {0x34}, [](TStream& s) { return s.ReadShort(); }, 0x34, 1},
        ReadCase{"short, nothing left", {}, [](TStream& s) { return s.ReadShort(); }, 0, 0},
        ReadCase{
            "short is unsigned", {0xFE, 0xFF}, [](TStream& s) { return s.ReadShort(); }, 65534, 2},
        ReadCase{"int is signed",
                 {0xFE, 0xFF, 0xFF, 0xFF},
                 [](TStream& s) { return s.ReadInt(); },
                 -2,
                 4},
        ReadCase{"int, three bytes left",
                 {0x01, 0x02, 0x03},
                 [](TStream& s) { return s.ReadInt(); },
                 0x030201,
                 3},
        ReadCase{"long",
                 {1, 0, 0, 0, 0, 0, 0, 0x80},
                 [](TStream& s) { return s.ReadLong(); },
                 INT64_MIN + 1,
                 8},
        ReadCase{"byte", {0xFF}, [](TStream& s) { return s.ReadByte(); }, 255, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TypedWrites, StoreLittleEndianLowBits) {
    MemoryStreamPtr s = CreateMemoryStream(64);
    // Only the low bits that fit the type are kept: 0x1FF is stored as FF and 0x11223344 as 44 33.
    s->WriteByte(0x1FF);
    s->WriteShort(0x11223344);
    s->WriteInt(-2);
    s->WriteLong(0x0102030405060708);
    EXPECT_EQ(Contents(s),
              (Bytes{0xFF, 0x44, 0x33, 0xFE, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The values have no marks between them, so they must be read back in the order and widths in
    // which they were written.
    s->Seek(0);
    EXPECT_EQ(s->ReadByte(), 0xFF);
    EXPECT_EQ(s->ReadShort(), 0x3344);
    EXPECT_EQ(s->ReadInt(), -2);
    EXPECT_EQ(s->ReadLong(), 0x0102030405060708);
}

TEST(Texts, ReadStringPadsWithZeroCharacters) {
    MemoryStreamPtr s = StreamOf({0x41, 0x42});
    // The explicit length keeps the two zeros in the expected text; built from the pointer alone
    // it would stop at the first one. ReadString returns such zeros, while ReadFixedString ends
    // its text there.
    EXPECT_EQ(s->ReadString(4), Text(u"AB\0\0", 4));
    EXPECT_EQ(s->ReadString(0), Text());
}

TEST(Texts, WriteStringKeepsTheLowByteOfEachCharacter) {
    MemoryStreamPtr s = CreateMemoryStream(4);
    // U+0141 loses its high byte and becomes 0x41, the letter A, so only characters up to U+00FF
    // survive a round trip.
    s->WriteString(Text{u'\u0141', u'\u00E9'});
    EXPECT_EQ(Contents(s), (Bytes{0x41, 0xE9}));
}

TEST(Texts, WriteLineAddsCrLfAndReportsAShortWrite) {
    MemoryStreamPtr s = CreateMemoryStream(8);
    EXPECT_EQ(s->WriteLine(u"ab"), 1);
    EXPECT_EQ(Contents(s), (Bytes{0x61, 0x62, 0x0D, 0x0A}));
    // Room for the text but not for the line end: 0, and nothing is raised.
    MemoryStreamPtr small = CreateMemoryStream(3);
    EXPECT_EQ(small->WriteLine(u"ab"), 0);
    MemoryStreamPtr none = CreateMemoryStream(1);
    // Here even the text does not fit. The write error that WriteString would raise is reported as
    // 0 by WriteLine.
    EXPECT_EQ(none->WriteLine(u"ab"), 0);
}

TEST(FixedStrings, ReadOneFieldOfExactlyTheLength) {
    Bytes name = {'L', 'E', 'V', 'E', 'L', '1'};
    Bytes padded = name;
    // Six letters and 25 zeros fill the field of 31, which puts the 'X' at offset 31, just behind
    // it.
    padded.resize(31, 0);
    padded.push_back('X');  // the byte after the field stays unread
    Bytes full(31, 'Q');
    struct Case {
        const char* what;
        Bytes bytes;
        int length;
        Text text;
        int posAfter;
    } cases[] = {
        {"name and zero padding", padded, 31, u"LEVEL1", 31},
        {"31 non-zero bytes", full, 31, Text(31, u'Q'), 31},
        {"only 10 bytes left", Bytes(10, 'A'), 31, u"", 10},
        {"length 0 reads nothing", padded, 0, u"", 0},
        {"negative length reads nothing", padded, -5, u"", 0},
        {"zero byte first", {0, 'A', 'B'}, 3, u"", 3},
    };
    // The text ends at the first zero byte, but the position moves past the whole field, so 0,
    // 'A', 'B' gives no text and position 3. A field cut short by the end of the data gives no
    // text at all, though its 10 bytes are used up.
    for (const Case& c : cases) {
        StreamPtr s = StreamOf(c.bytes);
        EXPECT_EQ(ReadFixedString(s, c.length), c.text) << c.what;
        EXPECT_EQ(s->Pos(), c.posAfter) << c.what;
    }
    EXPECT_EQ(ReadFixedString(nullptr, 31), u"");
}

TEST(FixedStrings, WriteZeroPaddedOrCut) {
    struct Case {
        int length;
        Bytes bytes;
    } cases[] = {{4, {0x41, 0x42, 0, 0}}, {1, {0x41}}, {-1, {0x41, 0x42, 0}}, {0, {}}};
    // A positive length is exact: 4 pads with two zeros and 1 cuts the text without a closing
    // zero. The length -1 writes the whole text and one zero, and 0 writes nothing.
    for (const Case& c : cases) {
        MemoryStreamPtr s = CreateMemoryStream(8);
        WriteFixedString(s, u"AB", c.length);
        EXPECT_EQ(Contents(s), c.bytes) << "length " << c.length;
    }
}

TEST(Streams, BaseStreamsAreNeitherReadableNorWriteable) {
    TStream base;
    char b[2];
    // The exception is caught by hand because its message is checked as well as its type; FAIL
    // covers the case where nothing is raised.
    try {
        base.Read(b, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Stream is not readable");
    }
    try {
        base.Write(b, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Stream is not writeable");
    }
    EXPECT_EQ(base.Pos(), -1);
    EXPECT_EQ(base.Eof(), 0);  // Pos -1 differs from Size 0
}

TEST(FileStream, SeekPastTheEndIsKeptAndTheNextReadRaises) {
    TempArchive file({1, 2, 3, 4});
    StreamPtr s = OpenInputStream(file.PathText());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Size(), 4);
    EXPECT_EQ(s->Seek(14), 14);
    EXPECT_EQ(s->Pos(), 14);
    // Eof holds when Pos equals Size, and 14 is not 4. The stream therefore does not count as
    // ended, and the read raises an error where it would give zeros exactly at the end.
    EXPECT_EQ(s->Eof(), 0);
    EXPECT_THROW(s->ReadShort(), TStreamReadException);
    // The failed read does no lasting harm: after a seek back into the file the bytes 3 and 4 read
    // as 0x0403.
    s->Seek(2);
    EXPECT_EQ(s->ReadShort(), 0x0403);
    EXPECT_EQ(s->Eof(), 1);
    EXPECT_EQ(s->ReadShort(), 0);  // at the end: zero, no error
    s->Close();
    EXPECT_EQ(s->Pos(), 0);
    EXPECT_EQ(s->Size(), 0);
    s->Close();
}

TEST(FileStream, WritingCreatesOrTruncatesAndTracksSize) {
    TempArchive file(Bytes(100, 7));
    StreamPtr s = OpenOutputStream(file.PathText());
    ASSERT_TRUE(s);
    // The file held 100 bytes before, so a size of 0 shows that opening it for output emptied it.
    EXPECT_EQ(s->Size(), 0);
    s->WriteInt(0x04030201);
    s->Seek(1);
    s->WriteByte(9);
    EXPECT_EQ(s->Pos(), 2);
    // Writing over a byte inside the file moves Pos but leaves Size at the furthest end written.
    EXPECT_EQ(s->Size(), 4);
    s->Close();
    std::ifstream in(file.Path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, std::string("\x01\x09\x03\x04"));
}

TEST(OpenStreams, PathsThatNameNoReadableFileGiveNull) {
    TempArchive file({1});
    std::string dir = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(OpenInputStream(TextFromBytes(dir)));
    EXPECT_FALSE(OpenInputStream(TextFromBytes(file.Path() + ".missing")));
    EXPECT_FALSE(OpenInputStream(u""));
    // A path passed on as a C string would end at the zero character and name the file that does
    // exist, so such a path must be refused as a whole.
    EXPECT_FALSE(OpenInputStream(file.PathText() + Text(1, u'\0')));
    EXPECT_FALSE(OpenInputStream(nullptr));
    EXPECT_FALSE(OpenOutputStream(StreamSource()));
    // Backslashes are directory separators.
    Text backslashed = file.PathText();
    for (char16_t& c : backslashed)
        if (c == u'/') c = u'\\';
    StreamPtr s = OpenInputStream(backslashed);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReadByte(), 1);
}

TEST(StreamView, ClosingTheViewLeavesTheStreamOpenWhereTheViewLeftIt) {
    MemoryStreamPtr stream = StreamOf({10, 20, 30});
    StreamPtr view = OpenInputStream(stream);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ReadByte(), 10);
    view->Close();
    // The zero comes from the closed view and not from the stream, whose next byte is still 20 as
    // read below.
    EXPECT_EQ(view->ReadByte(), 0);  // the view itself is closed
    EXPECT_EQ(stream->Pos(), 1);
    EXPECT_EQ(stream->Size(), 3);
    EXPECT_EQ(stream->ReadByte(), 20);
}

TEST(StreamView, StartsAtTheStreamsPositionAndForwardsWrites) {
    MemoryStreamPtr stream = CreateMemoryStream(4);
    // The seek goes past bytes never written, which later appear as zeros. The short then fills
    // offsets 2 and 3, the end of the capacity, so one more byte must raise through the view as
    // well.
    stream->Seek(2);
    StreamPtr view = OpenOutputStream(stream);
    EXPECT_EQ(view->Pos(), 2);
    view->WriteShort(0xBBAA);
    EXPECT_THROW(view->WriteByte(1), TStreamWriteException);
    EXPECT_EQ(Contents(stream), (Bytes{0, 0, 0xAA, 0xBB}));
}

// What one typed operation gives on a stream: its value, the text it read, the position
// after it and the text of the error it raised.
struct TypedOutcome {
    int64_t value = 0;
    Text text;
    int pos = 0;
    std::string error;
    // Compares all the fields. An operation sets only those it has a result for, and the others
    // keep their defaults on both sides.
    bool operator==(const TypedOutcome&) const = default;
};

void PrintTo(const TypedOutcome& o, std::ostream* os) {
    *os << "value " << o.value << ", " << o.text.size() << " characters, pos " << o.pos
        << (o.error.empty() ? "" : ", error: " + o.error);
}

using TypedOperation = std::function<void(const StreamPtr&, TypedOutcome&)>;

// The operation runs on stream, but the position is taken from seen. For a view, seen is the
// stream under it, which shows that the view really moved it.
TypedOutcome RunTyped(const TypedOperation& op, const StreamPtr& stream, const StreamPtr& seen) {
    TypedOutcome o;
    try {
        op(stream, o);
    } catch (const TStreamException& e) {
        o.error = e.what();
    }
    // Taken after an error too, so a failed operation must also leave both streams at the same
    // place.
    o.pos = seen->Pos();
    return o;
}

struct NamedOperation {
    const char* what;
    TypedOperation op;
};

// The typed reads rest on the primitives alone, so through a view they give what they
// give on the viewed stream itself: the same values, the zeros at the end and the read
// error of a file read beyond its end.
TEST(StreamView, TypedReadsGiveWhatTheStreamGives) {
    // Five bytes are fewer than a long needs, so that read runs short even from position 0.
    const Bytes bytes = {0x41, 0x82, 0x03, 0xF4, 0x05};
    TempArchive file(bytes);
    const NamedOperation reads[] = {
        {"byte", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->ReadByte(); }},
        {"short", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->ReadShort(); }},
        {"int", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->ReadInt(); }},
        {"long", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->ReadLong(); }},
        {"string", [](const StreamPtr& s, TypedOutcome& o) { o.text = s->ReadString(3); }},
        {"fixed string",
         [](const StreamPtr& s, TypedOutcome& o) { o.text = ReadFixedString(s, 2); }},
        {"skip", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->SkipBytes(3); }},
        {"bytes",
         [](const StreamPtr& s, TypedOutcome& o) {
             // The buffer starts as zeros and is copied out whole, so bytes that a short read left
             // alone are compared too.
             uint8_t b[3] = {};
             o.value = s->ReadBytes(b, 3);
             o.text = Text(b, b + 3);
         }},
    };
    // On the file, 9 is beyond the end; the memory stream stops a seek at its capacity.
    const struct {
        const char* what;
        std::function<StreamPtr()> open;
    } kinds[] = {
        {"memory", [&] { return StreamPtr(StreamOf(bytes)); }},
        {"file", [&] { return OpenInputStream(file.PathText()); }},
    };
    for (const auto& kind : kinds) {
        for (const NamedOperation& read : reads) {
            // From 0 most of the reads have enough bytes, from 4 a single byte is left, and 5 is
            // exactly the end.
            for (int start : {0, 4, 5, 9}) {
                SCOPED_TRACE(std::string(kind.what) + " " + read.what + " from " +
                             std::to_string(start));
                // Each combination opens two new streams, since an operation changes the position
                // and one stream cannot serve both sides.
                StreamPtr direct = kind.open();
                StreamPtr viewed = kind.open();
                ASSERT_TRUE(direct && viewed);
                direct->Seek(start);
                // The seek comes before the view is opened, so the view has to take over a
                // position other than 0.
                viewed->Seek(start);
                StreamPtr view = OpenInputStream(viewed);
                EXPECT_EQ(RunTyped(read.op, view, viewed), RunTyped(read.op, direct, direct));
                EXPECT_EQ(view->Pos(), viewed->Pos());
            }
        }
    }
}

// The typed writes through a view store the same bytes and raise the same write error
// where the viewed stream is full.
TEST(StreamView, TypedWritesStoreWhatTheStreamStores) {
    const NamedOperation writes[] = {
        {"byte", [](const StreamPtr& s, TypedOutcome&) { s->WriteByte(0x1A2); }},
        {"short", [](const StreamPtr& s, TypedOutcome&) { s->WriteShort(0x3B4C); }},
        {"int", [](const StreamPtr& s, TypedOutcome&) { s->WriteInt(-3); }},
        {"long", [](const StreamPtr& s, TypedOutcome&) { s->WriteLong(0x0102030405060708); }},
        {"string", [](const StreamPtr& s, TypedOutcome&) { s->WriteString(u"xyz"); }},
        {"fixed string", [](const StreamPtr& s, TypedOutcome&) { WriteFixedString(s, u"q", 3); }},
        {"line", [](const StreamPtr& s, TypedOutcome& o) { o.value = s->WriteLine(u"ab"); }},
        {"bytes",
         [](const StreamPtr& s, TypedOutcome& o) { o.value = s->WriteBytes("\x01\x02", 2); }},
    };
    for (const NamedOperation& write : writes) {
        // Out of 6 bytes these leave 6, 3, 1 and 0. The long fits nowhere, the int only from 0,
        // the short from 0 and 3, and the single byte from all but 6.
        for (int start : {0, 3, 5, 6}) {
            SCOPED_TRACE(std::string(write.what) + " from " + std::to_string(start));
            MemoryStreamPtr direct = CreateMemoryStream(6);
            MemoryStreamPtr viewed = CreateMemoryStream(6);
            direct->Seek(start);
            viewed->Seek(start);
            EXPECT_EQ(RunTyped(write.op, OpenOutputStream(viewed), viewed),
                      RunTyped(write.op, direct, direct));
            // Compares what was stored even when the write raised, so a write that broke off must
            // leave the same partial bytes through a view as it does directly.
            EXPECT_EQ(Contents(viewed), Contents(direct));
        }
    }
}

// A closed view is at its end and stores nothing: typed reads give zero bytes, typed
// writes raise the write error, and the viewed stream stays as the view left it.
TEST(StreamView, AClosedViewReadsZerosAndRaisesOnTypedWrites) {
    MemoryStreamPtr stream = StreamOf({1, 2, 3, 4});
    StreamPtr view = OpenInputStream(stream);
    view->Close();
    EXPECT_EQ(view->Eof(), 1);
    EXPECT_EQ(view->ReadInt(), 0);
    EXPECT_EQ(view->ReadString(2), Text(2, u'\0'));
    EXPECT_EQ(ReadFixedString(view, 2), u"");
    // Reports all 3 bytes as skipped although a closed view has nothing to move over; the position
    // checked at the end shows that the stream stayed at 0.
    EXPECT_EQ(view->SkipBytes(3), 3);
    EXPECT_THROW(view->WriteByte(1), TStreamWriteException);
    EXPECT_THROW(view->WriteString(u"a"), TStreamWriteException);
    // WriteLine reports failure through its result here too, where the other typed writes raise.
    EXPECT_EQ(view->WriteLine(u"a"), 0);
    EXPECT_EQ(stream->Pos(), 0);
    EXPECT_EQ(Contents(stream), (Bytes{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kelvarn
