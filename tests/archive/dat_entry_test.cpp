// OpenDatEntry: name and type lookup, stored and compressed entries, damaged archives.
#include "archive/dat_entry.h"

#include <gtest/gtest.h>

#include <random>

#include "archive/dat_directory.h"
#include "tests/archive/archive_files.h"
#include "tests/archive/lookup_archive.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::Contents;
using testkit::EntryHeader;

// Checks OpenDatEntry by asking for a name and type in archives built in memory and comparing the
// returned stream's bytes, size, capacity and position. The table cases all run against the
// archive from LookupArchive, written to a temporary file for each case. The tests after them
// build archives of their own where the table cannot express the point: the room behind unpacked
// data, stored sizes past the end, and random damage. A lookup has three possible ends, a stream,
// null or a stream exception, and the tests keep these apart.
struct LookupCase {
    const char* what;
    Text name;
    int type;
    // When false, OpenDatEntry must return null and data is not looked at.
    bool found;
    Bytes data;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LookupCase;
// failures then show the label instead of a dump of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.what;
}

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFirstEntryOfTheNameAndType) {
    const LookupCase& c = GetParam();
    TempArchive file(LookupArchive());
    MemoryStreamPtr entry = OpenDatEntry(file.PathText(), c.name, c.type);
    // A wrong null or non-null result stops the case here, so the return below is reached only
    // where null was expected.
    ASSERT_EQ(entry != nullptr, c.found) << c.what;
    if (!entry) return;
    // Checked before Contents is given the stream, so this is the position OpenDatEntry itself
    // left.
    EXPECT_EQ(entry->Pos(), 0) << c.what;
    EXPECT_EQ(Contents(entry), c.data) << c.what;
}

// Type 64 + 65536 = 65600 has 64 in its low 16 bits and so finds HERO, while 65 does not. Case
// folding covers a-z only: U+00E4 does not find the name stored with U+00C4. Tests are named by
// index because gtest names take no blanks; a case inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lookup,
    ::testing::Values(LookupCase{"exact", u"LEVEL1", 0, true, {1}},
                      LookupCase{"lower case with blanks around", u"  level1 ", 0, true, {1}},
                      LookupCase{"control characters count as blanks",
                                 Text(u"\x1F"
                                      u"level1\n"),
                                 0,
                                 true,
                                 {1}},
                      LookupCase{"first of two entries", u"Level1", 1, true, {2, 2}},
                      LookupCase{"stored name with blanks and tab", u"HERO", 64, true, {4}},
                      LookupCase{"type taken to 16 bits", u"hero", 64 + 65536, true, {4}},
                      LookupCase{"same name, other type", u"HERO", 65, false, {}},
                      LookupCase{"blank inside the name", u"LEVEL 1", 0, false, {}},
                      LookupCase{
                          "letters beyond a-z are not turned", Text(u"\u00E4bc"), 64, false, {}},
                      LookupCase{"same character codes match", Text(u"\u00C4bc"), 64, true, {5}},
                      LookupCase{"stored size 0 gives null", u"EMPTY", 5, false, {}},
                      LookupCase{"compressed", u"tiles", 3, true, LookupPattern(1000, 1)},
                      LookupCase{"no such name", u"LEVEL2", 0, false, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(OpenDatEntry, CompressedEntryGetsRoomFor256BytesMore) {
    MemoryStreamPtr entry = OpenDatEntry(
        ArchiveWriter().AddCompressed(3, "TILES", LookupPattern(1000, 1)).ToStream(), u"TILES", 3);
    ASSERT_TRUE(entry);
    // 1000 expected bytes plus 256 of room. Size and capacity are separate: the room must not show
    // up in the size.
    EXPECT_EQ(entry->Capacity(), 1256);
    EXPECT_EQ(entry->Size(), 1000);
    EXPECT_EQ(entry->Pos(), 0);
}

TEST(OpenDatEntry, CompressedEntryWithoutStoredBytesIsAnEmptyStream) {
    TempArchive file(LookupArchive());
    MemoryStreamPtr entry = OpenDatEntry(file.PathText(), u"NOTHING", 4);
    // Unlike the plain entry EMPTY, which gives null, a compressed entry with nothing stored still
    // gives a stream. Its capacity follows from the expected size, not from the stored one: 756 =
    // 500 + 256.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Size(), 0);
    EXPECT_EQ(entry->Capacity(), 756);
}

TEST(OpenDatEntry, MissingArchiveGivesNull) {
    EXPECT_FALSE(OpenDatEntry(u"/nonexistent/kelvarn.DAT", u"A", 0));
    EXPECT_FALSE(OpenDatEntry(nullptr, u"A", 0));
}

TEST(OpenDatEntry, TheCallersArchiveStreamStaysOpen) {
    MemoryStreamPtr archive = testkit::StreamOf(LookupArchive());
    MemoryStreamPtr entry = OpenDatEntry(archive, u"HERO", 64);
    ASSERT_TRUE(entry);
    // The buffer still has its full length after the lookup, and the header read below shows that
    // the caller can go on using the stream.
    EXPECT_EQ(archive->Capacity(), static_cast<int>(LookupArchive().size()));
    archive->Seek(0);
    EXPECT_EQ(ReadDatEntryHeader(archive)->FFileName, u"LEVEL1");
}

// The output of a string may run past the expected size; the room of 256 bytes behind it
// takes up to 256 such bytes, one more raises the write error.
TEST(OpenDatEntry, OutputBeyondTheRoomRaisesTheWriteError) {
    // Codes 65, 257, 258, ..., 556 write strings of 1, 2, ..., 300 letters A (45150 in
    // all); the end code then writes the pending string of 301.
    std::vector<int> codes{65};
    // Each code names the string that is being defined at that moment, the previous one plus one
    // more A, so code c stands for c - 255 letters: 257 for 2, 556 for 301. Output lags one code
    // behind, which gives 1 + 2 + ... + 300 = 300 * 301 / 2 = 45150 before the end code.
    for (int c = 257; c <= 556; ++c) codes.push_back(c);
    codes.push_back(256);
    const Bytes packed = PackLzwCodes(codes);
    const int total = 45150 + 301;
    // The total is 45451. An expected size of 45195 gives a capacity of 45195 + 256 = 45451, an
    // exact fit; 45194 gives 45450, one byte short, and must raise.
    struct Case {
        int expected;
        bool raises;
    } cases[] = {{total - 256, false}, {total - 257, true}, {total, false}};
    for (const Case& c : cases) {
        ArchiveWriter w;
        w.AddRaw(EntryHeader(64, static_cast<uint16_t>(packed.size()), "RUN",
                             static_cast<uint16_t>(c.expected)))
            .AddRaw(packed);
        if (c.raises) {
            EXPECT_THROW(OpenDatEntry(w.ToStream(), u"RUN", 64), TStreamWriteException);
            continue;
        }
        MemoryStreamPtr entry = OpenDatEntry(w.ToStream(), u"RUN", 64);
        ASSERT_TRUE(entry);
        // The size follows the bytes really written, not the header: in the first case the header
        // says 45195 and the stream holds 45451.
        EXPECT_EQ(entry->Size(), total) << c.expected;
        EXPECT_EQ(Contents(entry), Bytes(total, 'A'));
    }
}

TEST(OpenDatEntry, StoredSizePastTheEndRaisesTheReadErrorOnTheWalk) {
    Bytes archive = ArchiveWriter().AddRaw(EntryHeader(0, 100, "A", 0)).Build();
    archive.resize(archive.size() + 40, 1);
    TempArchive file(archive);
    // To get past A the walk must skip its 100 stored bytes, but only 40 are there, so looking for
    // B fails before any second header is read.
    EXPECT_THROW(OpenDatEntry(file.PathText(), u"B", 0), TStreamReadException);
    // The matching entry itself is copied with its missing bytes as zero.
    MemoryStreamPtr entry = OpenDatEntry(file.PathText(), u"A", 0);
    ASSERT_TRUE(entry);
    // The 40 bytes present, then 60 zeros up to the stored size of 100.
    Bytes expected(40, 1);
    expected.resize(100, 0);
    EXPECT_EQ(Contents(entry), expected);
}

// Random archives and damaged entries: every lookup ends with a stream, null or a stream
// error, within the bounds of its buffers.
TEST(OpenDatEntry, DamagedArchivesNeverCrashOrHang) {
    // A fixed seed gives the same archives on each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        Bytes packed(rng() % 300);
        for (auto& b : packed) b = static_cast<uint8_t>(rng());
        ArchiveWriter w;
        w.Add(0, "A", LookupPattern(rng() % 50, 3))
            .AddRaw(EntryHeader(64, static_cast<uint16_t>(packed.size()), "X",
                                static_cast<uint16_t>(rng() % 3000)))
            .AddRaw(packed);
        Bytes bytes = w.Build();
        // Every third round cuts the archive at a random length, possibly to nothing, so the cut
        // can fall in a header, in A or in the packed bytes.
        if (round % 3 == 0) bytes.resize(rng() % (bytes.size() + 1));
        // Only stream exceptions are accepted; one of another kind leaves the try block and fails
        // the test.
        try {
            MemoryStreamPtr entry = OpenDatEntry(testkit::StreamOf(bytes), u"X", 64);
            if (entry) {
                EXPECT_LE(entry->Size(), entry->Capacity());
            }
        } catch (const TStreamException&) {
        }
    }
}

}  // namespace
}  // namespace kelvarn
