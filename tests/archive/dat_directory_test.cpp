// ReadDatEntryHeader and ReadDatDirectory: the walk over complete, cut and damaged archives.
#include "archive/dat_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "tests/archive/archive_files.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::EntryHeader;

struct Listed {
    int type, stored, expanded;
    Text name;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Listed& e) {
    return os << e.type << '/' << e.stored << '/' << e.expanded << '/' << Utf8FromText(e.name);
}

std::vector<Listed> Listing(const std::vector<DatFileEntryPtr>& entries) {
    std::vector<Listed> out;
    for (const auto& e : entries)
        out.push_back({e->FType, e->FFileSize, e->FDecompressedSize, e->FFileName});
    return out;
}

// Four entries of three types, the last one ending exactly at the end of the file.
ArchiveWriter Sample() {
    ArchiveWriter w;
    w.Add(0, "LEVEL1", {1, 2, 3})
        .Add(3, "TILES", {})
        .AddCompressed(64, "HERO", Bytes(300, 'h'))
        .Add(256, "ODD", {9});
    return w;
}

struct DirectoryCase {
    const char* what;
    Bytes archive;
    int type;
    std::vector<Listed> entries;
};

void PrintTo(const DirectoryCase& c, std::ostream* os) {
    *os << c.what;
}

class DirectoryListing : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryListing, ListsTheMatchingEntriesInFileOrder) {
    const DirectoryCase& c = GetParam();
    TempArchive file(c.archive);
    EXPECT_EQ(Listing(ReadDatDirectory(file.PathText(), c.type)), c.entries) << c.what;
    // The same walk over a memory stream.
    EXPECT_EQ(Listing(ReadDatDirectory(testkit::StreamOf(c.archive), c.type)), c.entries) << c.what;
}

const uint16_t kHeroStored = static_cast<uint16_t>(LzwCompress(Bytes(300, 'h')).size());

Bytes WithStray(Bytes archive, const Bytes& stray) {
    archive.insert(archive.end(), stray.begin(), stray.end());
    return archive;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryListing,
    ::testing::Values(
        DirectoryCase{"empty archive", {}, 255, {}},
        DirectoryCase{"every type",
                      Sample().Build(),
                      255,
                      {{0, 3, 0, u"LEVEL1"},
                       {3, 0, 0, u"TILES"},
                       {64, kHeroStored, 300, u"HERO"},
                       {256, 1, 0, u"ODD"}}},
        DirectoryCase{"type 0 only", Sample().Build(), 0, {{0, 3, 0, u"LEVEL1"}}},
        // Only the low 8 bits of the type count: 256 asks for type 0, never for 256.
        DirectoryCase{"type 256 is type 0", Sample().Build(), 256, {{0, 3, 0, u"LEVEL1"}}},
        DirectoryCase{"type 64 + 256", Sample().Build(), 320, {{64, kHeroStored, 300, u"HERO"}}},
        DirectoryCase{"no such type", Sample().Build(), 9, {}},
        DirectoryCase{"31-byte name and empty name",
                      ArchiveWriter()
                          .Add(1, std::string(31, 'N'), {5})
                          .AddRaw(EntryHeader(1, 0, "", 0))
                          .Build(),
                      1,
                      {{1, 1, 0, Text(31, u'N')}, {1, 0, 0, u""}}},
        // Two stray bytes 03 00: an entry of type 3, stored size 0, empty name.
        DirectoryCase{"stray bytes after the last entry",
                      WithStray(ArchiveWriter().Add(0, "A", {1}).Build(), {3, 0}),
                      3,
                      {{3, 0, 0, u""}}},
        DirectoryCase{"stray bytes, every type",
                      WithStray(ArchiveWriter().Add(0, "A", {1}).Build(), {3, 0}),
                      255,
                      {{0, 1, 0, u"A"}, {3, 0, 0, u""}}},
        // A header cut in its name: the numbers read so far count, the name is empty.
        DirectoryCase{"header cut in the name",
                      WithStray({}, Bytes{5, 0, 0, 0, 'A', 'B', 'C'}),
                      255,
                      {{5, 0, 0, u""}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Directory, MissingArchiveGivesAnEmptyList) {
    EXPECT_TRUE(ReadDatDirectory(u"/nonexistent/kelvarn.DAT", 255).empty());
    EXPECT_TRUE(ReadDatDirectory(nullptr, 255).empty());
}

TEST(Directory, StoredSizePastTheEndOfTheFileRaises) {
    // The last entry claims 100 data bytes and has 40.
    Bytes archive = ArchiveWriter().Add(0, "A", {1, 2}).AddRaw(EntryHeader(0, 100, "B", 0)).Build();
    archive.resize(archive.size() + 40, 0xEE);
    TempArchive file(archive);
    EXPECT_THROW(ReadDatDirectory(file.PathText(), 255), TStreamReadException);
    // A cut header whose stored size is not 0 does the same.
    TempArchive cut(Bytes{0, 0, 9, 0, 'X'});
    EXPECT_THROW(ReadDatDirectory(cut.PathText(), 255), TStreamReadException);
}

TEST(EntryHeader, LeavesTheStreamAtTheFirstDataByte) {
    MemoryStreamPtr s = ArchiveWriter().Add(7, "ACTORS", {1, 2, 3}).ToStream();
    DatFileEntryPtr e = ReadDatEntryHeader(s);
    ASSERT_TRUE(e);
    EXPECT_EQ(s->Pos(), kDatHeaderSize);
    EXPECT_EQ(e->FType, 7);
    EXPECT_EQ(e->FFileSize, 3);
    EXPECT_EQ(e->FFileName, u"ACTORS");
    EXPECT_EQ(e->FDecompressedSize, 0);
    EXPECT_EQ(SkipDatEntryData(s, *e), kDatHeaderSize + 3);
    EXPECT_FALSE(ReadDatEntryHeader(nullptr));
}

// Random bytes (even rounds) or a damaged copy of a real archive (odd rounds).
Bytes DamagedArchive(std::mt19937& rng, const Bytes& sample, int round) {
    Bytes bytes;
    if (round % 2 == 0) {
        bytes.resize(rng() % 400);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : rng() % 3);
    } else {
        bytes = sample;
        bytes.resize(rng() % (sample.size() + 1));
        for (int k = 0; k < 3 && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = rng();
    }
    return bytes;
}

// Random bytes and damaged copies of a real archive: the walk ends (or raises the read
// error on a file) and never reads outside its buffers.
TEST(Directory, DamagedArchivesEndOrRaiseTheReadError) {
    std::mt19937 rng(7);
    const Bytes sample = Sample().Build();
    for (int round = 0; round < 200; ++round) {
        const Bytes bytes = DamagedArchive(rng, sample, round);
        std::vector<DatFileEntryPtr> fromMemory = ReadDatDirectory(testkit::StreamOf(bytes), 255);
        EXPECT_LE(fromMemory.size(), bytes.size() / 2 + 1);
        TempArchive file(bytes);
        try {
            std::vector<DatFileEntryPtr> fromFile = ReadDatDirectory(file.PathText(), 255);
            // Where the file walk ends quietly, it saw what the memory walk saw.
            EXPECT_EQ(Listing(fromFile), Listing(fromMemory));
        } catch (const TStreamReadException&) {
        }
    }
}

// The headers of a walk and whether it ended in the read error.
struct Walked {
    std::vector<Listed> headers;
    bool readError = false;
    int endPos = 0;
    bool operator==(const Walked&) const = default;
};

template <class Step>
Walked WalkWith(const StreamPtr& stream, Step&& step) {
    Walked walked;
    try {
        DatHeader h;
        while (step(h))
            walked.headers.push_back(
                {h.type, h.storedSize, h.expandedSize, Text(h.name, h.name + h.nameLength)});
    } catch (const TStreamReadException&) {
        walked.readError = true;
    }
    walked.endPos = stream->Pos();
    return walked;
}

// The block walk against one ReadDatHeader and SkipDatEntryData per header, on memory
// streams and files, whole, cut and damaged: the same headers, the same read errors and
// the same final position (a memory stream keeps its position inside its buffer).
TEST(Directory, BlockWalkReadsWhatHeaderByHeaderReads) {
    std::mt19937 rng(11);
    const Bytes sample = Sample().Build();
    for (int round = 0; round < 300; ++round) {
        const Bytes bytes = round == 0 ? sample : DamagedArchive(rng, sample, round);
        TempArchive file(bytes);
        for (bool onFile : {false, true}) {
            auto open = [&] {
                return onFile ? OpenInputStream(file.PathText()) : testkit::StreamOf(bytes);
            };
            const StreamPtr one = open();
            const Walked expected = WalkWith(one, [&](DatHeader& h) {
                if (one->Eof() != 0) return false;
                ReadDatHeader(*one, h);
                SkipDatEntryData(*one, h.storedSize);
                return true;
            });
            const StreamPtr blocks = open();
            DatHeaderWalk walk(*blocks);
            const Walked got = WalkWith(blocks, [&](DatHeader& h) {
                if (!walk.More()) return false;
                walk.Next(h);
                return true;
            });
            EXPECT_EQ(got.headers, expected.headers) << "round " << round << " file " << onFile;
            EXPECT_EQ(got.readError, expected.readError) << "round " << round << " file " << onFile;
            if (!expected.readError) {
                EXPECT_EQ(got.endPos, expected.endPos) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace kelvarn

namespace kelvarn {
namespace {

// Zero bytes up to a given size: a huge archive without the disk space, where every
// header reads as type 0, stored size 0, no name.
class ZeroStream : public TStream {
public:
    explicit ZeroStream(int size) : size_(size) {}
    int Pos() override { return pos_; }
    int Size() override { return size_; }
    int Seek(int position) override { return pos_ = position; }
    int Read(void* buffer, int count) override {
        const int n = std::max(0, std::min(count, size_ - pos_));
        std::memset(buffer, 0, size_t(n));
        pos_ += n;
        return n;
    }

private:
    int size_;
    int pos_ = 0;
};

TEST(DirectoryWalk, EntriesReachingBeyondTwoGibibytesEndTheWalkAsDamage) {
    // The last whole header below 2^31 - 1 is read; the next would end beyond it.
    auto stream = std::make_shared<ZeroStream>(INT32_MAX);
    const int start = INT32_MAX - 40;
    stream->Seek(start);
    DatWalk walk(stream);
    ASSERT_NE(walk.Next(), nullptr);
    EXPECT_EQ(walk.HeaderPos(), start);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            walk.Next();
            ADD_FAILURE() << "no damage raised";
        } catch (const TDatDamageException& e) {
            EXPECT_EQ(e.GetKind(), TDatDamageException::Kind::PastLimit);
            EXPECT_EQ(e.Offset(), start + kDatHeaderSize);
            EXPECT_EQ(e.Describe(),
                      "an entry reaches beyond 2 GiB at offset " + std::to_string(start + 37));
        }
    }
}

TEST(DirectoryWalk, StoredBytesPastTheEndNameTheirEntry) {
    // Entry A (1 byte) at 0, entry B at 38 whose 100 bytes pass the end of the file.
    TempArchive file(testkit::ArchiveWriter()
                         .Add(0, "A", {1})
                         .AddRaw(testkit::EntryHeader(0, 100, "B", 0))
                         .AddRaw(testkit::Bytes(40, 0))
                         .Build());
    std::vector<std::string> seen;
    try {
        WalkDatDirectory(file.PathText(), 255, [&](const DatHeader& h) {
            seen.emplace_back(h.name, h.name + h.nameLength);
            return true;
        });
        ADD_FAILURE() << "no damage raised";
    } catch (const TDatDamageException& e) {
        EXPECT_EQ(e.GetKind(), TDatDamageException::Kind::PastEnd);
        EXPECT_EQ(e.Offset(), 38);
        EXPECT_EQ(e.EntryName(), u"B");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace kelvarn
