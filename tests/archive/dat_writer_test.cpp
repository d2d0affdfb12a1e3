// The archive writer: what it writes reads back through the directory and extraction,
// each entry in its smaller form, and data that no header can describe is refused.
#include "archive/dat_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "tests/archive/archive_files.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Contents;

// Writes archives with DatWriter and reads them back through ReadDatDirectory and OpenDatEntry, so
// writer and readers are checked against each other. Seeded noise, which does not pack, and a
// repeating text, which does, steer the writer to the plain or the compressed form. A second table
// holds entries that must be refused with std::invalid_argument, leaving the archive bytes
// unchanged.
Bytes Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    return data;
}

// Cycles through six bytes, the letters of LEVEL and 0x90; i % 6 stops short of the literal's
// closing zero. Repeating(8) ends in 0x90, L, E.
Bytes Repeating(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("LEVEL\x90"[i % 6]);
    return data;
}

struct FormCase {
    const char* what;
    Bytes data;
    bool compressed;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.what;
}

class SmallerForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(SmallerForm, ReadsBackThroughTheDirectoryAndExtraction) {
    const FormCase& c = GetParam();
    const Bytes before = Repeating(100);
    DatWriter writer;
    // The entry under test sits between two others, so a wrong stored size would also spoil the
    // reading of AFTER.
    writer.Add(3, "BEFORE", before).Add(64, "ENTRY", c.data).AddPlain(5, "AFTER", {7});
    TempArchive file(writer.Data());

    std::vector<DatFileEntryPtr> entries = ReadDatDirectory(file.PathText(), 255);
    ASSERT_EQ(entries.size(), 3u);
    const TDatFileEntry& entry = *entries[1];
    EXPECT_EQ(entry.FType, 64);
    EXPECT_EQ(entry.FFileName, u"ENTRY");
    // An expanded size of 0 is what marks an entry as plain.
    EXPECT_EQ(entry.FDecompressedSize, c.compressed ? c.data.size() : 0);
    if (c.compressed) {
        // The compressed form has to be strictly smaller to be chosen.
        EXPECT_LT(entry.FFileSize, c.data.size());
    } else {
        EXPECT_EQ(entry.FFileSize, c.data.size());
    }

    // An empty plain entry reads as no entry at all.
    MemoryStreamPtr read = OpenDatEntry(file.PathText(), u"ENTRY", 64);
    ASSERT_EQ(read != nullptr, !c.data.empty());
    if (read) {
        EXPECT_EQ(Contents(read), c.data);
    }
    EXPECT_EQ(Contents(OpenDatEntry(file.PathText(), u"BEFORE", 3)), before);
    EXPECT_EQ(Contents(OpenDatEntry(file.PathText(), u"AFTER", 5)), Bytes{7});
}

// 65535 is the largest value a 16-bit size field holds, so both forms are tried right at the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmallerForm,
    ::testing::Values(FormCase{"empty", {}, false}, FormCase{"one byte", {0x90}, false},
                      FormCase{"noise", Noise(4000, 1), false},
                      FormCase{"repeating text with escape bytes", Repeating(4000), true},
                      FormCase{"runs", Bytes(3000, 0), true},
                      FormCase{"noise of the largest size", Noise(65535, 2), false},
                      FormCase{"repeating, largest size", Repeating(65535), true}));

struct RefusalCase {
    const char* what;
    // Makes the one call that must throw, on a writer that already holds KEPT.
    std::function<void(DatWriter&)> add;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheEntryAndLeavesTheArchiveAsItWas) {
    DatWriter writer;
    writer.Add(0, "KEPT", {1, 2, 3});
    const Bytes before = writer.Data();
    try {
        GetParam().add(writer);
        FAIL() << "not refused";
    } catch (const std::invalid_argument& e) {
        // For the name that is too long this matches its first three letters.
        EXPECT_NE(std::string(e.what()).find("cannot store entry BAD"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(writer.Data(), before);
}

// Each case breaks one limit. Zeros or repeating text of 65536 bytes would pack small, but their
// full size does not fit the header. Noise of 65535 bytes fits as plain data and outgrows the
// limit only when packed. An empty compressed entry would have expanded size 0 and read as plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(RefusalCase{"over 65535 bytes, smaller form",
                                  [](DatWriter& w) { w.Add(1, "BAD", Repeating(65536)); }},
                      RefusalCase{"over 65535 bytes, plain",
                                  [](DatWriter& w) { w.AddPlain(1, "BAD", Bytes(65536)); }},
                      RefusalCase{"packed over 65535 bytes",
                                  [](DatWriter& w) { w.AddCompressed(1, "BAD", Noise(65535, 3)); }},
                      RefusalCase{"compressed and empty",
                                  [](DatWriter& w) { w.AddCompressed(1, "BAD", {}); }},
                      RefusalCase{"name over 31 bytes", [](DatWriter& w) {
                                      // 3 + 29 = 32 bytes, one more than a name may have.
                                      w.Add(1, "BAD" + std::string(29, 'X'), {1});
                                  }}));

}  // namespace
}  // namespace kelvarn
