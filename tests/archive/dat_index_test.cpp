// The entry index against OpenDatEntry: the same entry, the same bytes, capacity and
// position, and the same stream errors, for every lookup and in any order of lookups.
#include "archive/dat_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "archive/dat_entry.h"
#include "tests/archive/archive_files.h"
#include "tests/archive/lookup_archive.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::EntryHeader;

// What a lookup gives: null, a stream (bytes, capacity, position) or a stream error.
struct Outcome {
    // False for null and for an error raised by the lookup; the error text tells these two apart.
    bool found = false;
    Bytes bytes;
    int capacity = 0;
    int pos = 0;
    std::string error;  // the error's text; empty when none was raised

    // Compares every field, the error text included, so two lookups that both fail still differ if
    // their messages do.
    bool operator==(const Outcome&) const = default;
};

// The error is tested first because found is normally false as well when one was raised, and the
// outcome would otherwise print as null.
void PrintTo(const Outcome& o, std::ostream* os) {
    if (!o.error.empty())
        *os << "raises \"" << o.error << "\"";
    else if (!o.found)
        *os << "null";
    else
        *os << o.bytes.size() << " bytes, capacity " << o.capacity << ", pos " << o.pos;
}

// Turns a lookup into a value that can be compared. The lookup comes as a callable so that it runs
// inside the try block; an exception that is not a stream exception passes through and fails the
// test.
template <class Lookup>
Outcome OutcomeOf(Lookup lookup) {
    Outcome o;
    try {
        MemoryStreamPtr entry = lookup();
        if (!entry) return o;
        o.found = true;
        o.bytes = testkit::Contents(entry);
        // Capacity and position are taken after Contents on both sides of a comparison, so
        // whatever reading does to the stream affects both alike.
        o.capacity = entry->Capacity();
        o.pos = entry->Pos();
    } catch (const TStreamException& e) {
        o.error = e.what();
    }
    return o;
}

// Holds no expected result: what OpenDatEntry does with the same name and type is the reference.
struct Query {
    const char* what;
    Text name;
    int type;
};

void PrintTo(const Query& q, std::ostream* os) {
    *os << q.what;
}

// Used twice: each query alone on a new index, and drawn at random in a long sequence on one
// index.
const Query kQueries[] = {
    {"exact", u"LEVEL1", 0},
    {"lower case with blanks around", u"  level1 ", 0},
    {"first of two entries whose names differ in case", u"Level1", 1},
    {"stored name with blanks and tab", u"HERO", 64},
    {"type taken to 16 bits", u"hero", 64 + 65536},
    {"same name, other type", u"HERO", 65},
    {"a type no entry has", u"LEVEL1", 9},
    {"blank inside the name", u"LEVEL 1", 0},
    {"letters beyond a-z are not turned", Text(u"\u00E4bc"), 64},
    {"same character codes match", Text(u"\u00C4bc"), 64},
    {"stored size 0 gives null", u"EMPTY", 5},
    {"compressed", u"tiles", 3},
    {"compressed with nothing stored", u"nothing", 4},
    {"no such name", u"LEVEL2", 0},
};

class IndexLookup : public ::testing::TestWithParam<Query> {};

TEST_P(IndexLookup, GivesWhatOpenDatEntryGives) {
    const Query& q = GetParam();
    TempArchive file(LookupArchive());
    // The reference comes from a separate walk over the same file, so it cannot be influenced by
    // what the index has already read.
    const Outcome want = OutcomeOf([&] { return OpenDatEntry(file.PathText(), q.name, q.type); });
    DatIndex index(file.PathText());
    EXPECT_EQ(OutcomeOf([&] { return index.Open(q.name, q.type); }), want);
    // Again, now from the entries already indexed.
    EXPECT_EQ(OutcomeOf([&] { return index.Open(q.name, q.type); }), want);
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexLookup, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DatIndex, AllLookupsInAnyOrderOnOneIndex) {
    TempArchive file(LookupArchive());
    std::mt19937 random(5);
    // Each round starts with an empty index. With 30 draws from 14 queries some query must come up
    // again, so both first and repeated lookups are covered, in changing order.
    for (int round = 0; round < 20; ++round) {
        DatIndex index(file.PathText());
        for (int i = 0; i < 30; ++i) {
            const Query& q = kQueries[random() % std::size(kQueries)];
            EXPECT_EQ(OutcomeOf([&] { return index.Open(q.name, q.type); }),
                      OutcomeOf([&] { return OpenDatEntry(file.PathText(), q.name, q.type); }))
                << q.what;
        }
    }
}

// A stored size past the end of the file: entries before the damage are found, every
// lookup that walks past it raises the read error, each time it is asked.
TEST(DatIndex, ArchiveCutShortRaisesWhereOpenDatEntryRaises) {
    // A takes 37 header bytes and 2 data bytes, so B starts at 39. It claims 100 bytes and gets 40
    // from the resize below.
    Bytes archive = ArchiveWriter().Add(0, "A", {1, 2}).AddRaw(EntryHeader(0, 100, "B", 0)).Build();
    archive.resize(archive.size() + 40, 9);
    TempArchive file(archive);
    DatIndex index(file.PathText());
    // The order matters: C comes first, so the index has already run into the damage when A and B
    // are asked for. Both must still be found, B with its missing bytes as zero, and C must raise
    // again instead of turning into null.
    const Query queries[] = {{"beyond", u"C", 0},
                             {"first", u"A", 0},
                             {"cut", u"B", 0},
                             {"beyond again", u"C", 0},
                             {"the cut entry again", u"b", 0}};
    for (const Query& q : queries) {
        const Outcome want =
            OutcomeOf([&] { return OpenDatEntry(file.PathText(), q.name, q.type); });
        EXPECT_EQ(OutcomeOf([&] { return index.Open(q.name, q.type); }), want) << q.what;
    }
    // Pins the text itself; the loop above would also pass if both sides agreed on some other
    // outcome.
    EXPECT_EQ(OutcomeOf([&] { return index.Open(u"C", 0); }).error, "Error reading from stream");
}

TEST(DatIndex, ArchiveThatCannotBeOpenedGivesNull) {
    // Construction does not throw for a missing file; the failure shows in IsOpen and as null from
    // Open.
    DatIndex index(u"/nonexistent/kelvarn.DAT");
    EXPECT_FALSE(index.IsOpen());
    EXPECT_FALSE(index.Open(u"A", 0));
    EXPECT_FALSE(DatIndex(nullptr).Open(u"A", 0));
}

// Random archives, cut or with random packed bytes, from a file and from a memory stream:
// any sequence of lookups on one index gives what OpenDatEntry gives for each.
TEST(DatIndex, DamagedArchivesGiveTheSameOutcomes) {
    std::mt19937 random(17);
    // "A" and "a" are the same name to a lookup, so the six entries often hold duplicates and the
    // index must return the first in file order.
    const char* names[] = {"A", "B", "X", "a"};
    for (int round = 0; round < 200; ++round) {
        ArchiveWriter w;
        for (int e = 0; e < 6; ++e) {
            const char* name = names[random() % std::size(names)];
            const uint16_t type = static_cast<uint16_t>(random() % 3);
            if (random() % 3 == 0) {
                Bytes packed(random() % 60);
                for (auto& b : packed) b = static_cast<uint8_t>(random());
                // The expected size, 0 to 199, has no relation to the random packed bytes, so
                // unpacking can come out short, run past the room or fail.
                w.AddRaw(EntryHeader(type, static_cast<uint16_t>(packed.size()), name,
                                     static_cast<uint16_t>(random() % 200)))
                    .AddRaw(packed);
            } else {
                w.Add(type, name, LookupPattern(random() % 40, static_cast<uint8_t>(e)));
            }
        }
        Bytes bytes = w.Build();
        // Every second round cuts the archive at a random length, possibly 0.
        if (round % 2 == 0) bytes.resize(random() % (bytes.size() + 1));
        TempArchive file(bytes);
        DatIndex fromFile(file.PathText());
        // File and memory are each compared with OpenDatEntry on the same kind of stream, never
        // with each other: a skip past the end raises on a file, while a memory stream keeps its
        // position inside its buffer.
        MemoryStreamPtr memory = testkit::StreamOf(bytes);
        DatIndex fromMemory(memory);
        for (int i = 0; i < 8; ++i) {
            const Text name = TextFromBytes(names[random() % std::size(names)]);
            const int type = static_cast<int>(random() % 3);
            EXPECT_EQ(OutcomeOf([&] { return fromFile.Open(name, type); }),
                      OutcomeOf([&] { return OpenDatEntry(file.PathText(), name, type); }))
                << "round " << round;
            // OpenDatEntry gets a new stream each time, so it does not move the position of the
            // one the index is using.
            EXPECT_EQ(OutcomeOf([&] { return fromMemory.Open(name, type); }),
                      OutcomeOf([&] { return OpenDatEntry(testkit::StreamOf(bytes), name, type); }))
                << "round " << round << " (memory)";
        }
    }
}

}  // namespace
}  // namespace kelvarn
