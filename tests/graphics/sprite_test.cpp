// The sprite decoder: plane records, XOR, the mask, offsets and handles, record index.
#include "graphics/sprite.h"

#include <gtest/gtest.h>

#include <ostream>

#include "graphics/palette.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/sprite_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::SpritePlane;
using testkit::SpriteRecord;

// Builds sprite entries in memory, wraps them in an archive stream and compares what DecodeSprite
// and LoadSprite give back. ArchiveWith makes the archive, the SpriteTest fixture supplies a
// message box that records instead of showing, and Row turns decoded pixels into vectors that can
// be compared whole. Pixel cases run through both plain and compressed storage, while index cases
// check the decoder and the image loader side by side. Expected colours are 0xAARRGGBB, so a
// masked pixel differs from an opaque one only in its top byte.
constexpr uint32_t kBlack = 0xFF000000, kDarkGrey = 0xFF555555, kWhite = 0xFFFFFFFF,
                   kBlue = 0xFF0000AA, kGreen = 0xFF00AA00, kRed = 0xFFAA0000, kCyan = 0xFF00AAAA;
const Text kWrongFlag = T("WARNING: wrong flag in sprite file");

std::vector<uint32_t> Row(const PixelImage& image, int y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < image.Width(); ++x) row.push_back(image.ReadPixel(x, y));
    return row;
}

// An archive with a decoy of another type and the sprite entry "ACTOR".
MemoryStreamPtr ArchiveWith(const Bytes& entry, bool compressed = false) {
    ArchiveWriter archive;
    // The decoy has the same name and comes first, so a lookup that matched the name without the
    // type would decode these 0xFF bytes instead of the sprite.
    archive.Add(63, "ACTOR", Bytes(20, 0xFF));
    if (compressed)
        archive.AddCompressed(64, "ACTOR", entry);
    else
        archive.Add(64, "ACTOR", entry);
    return archive.ToStream();
}

class SpriteTest : public ::testing::Test {
protected:
    // Asks for "actor" while the archive stores "ACTOR", so tests going through this helper also
    // depend on the name lookup ignoring case.
    DecodedSprite Decode(const Bytes& entry, int index = 0) {
        return DecodeSprite(ArchiveWith(entry), T("actor"), index, *messages);
    }
    // GoogleTest builds a new fixture for each test, so the list starts empty, but it keeps
    // growing over several decodes inside one test.
    std::shared_ptr<RecordingMessageBox> messages = std::make_shared<RecordingMessageBox>();
};

struct PixelCase {
    // Becomes the test's name suffix through the lambda at the end of the case list, so it must be
    // unique there and hold only letters, digits and underscores.
    const char* what;
    SpriteRecord record;
    // One vector of ARGB values per row; the number of rows is also the expected height.
    std::vector<std::vector<uint32_t>> rows;
};
// GoogleTest finds this overload by argument type and prints the case's label in failures instead
// of a dump of its bytes.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.what;
}

class SpritePixelTest : public SpriteTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(SpritePixelTest, DecodesThePlaneRecords) {
    const PixelCase& c = GetParam();
    for (bool compressed : {false, true}) {
        DecodedSprite sprite =
            DecodeSprite(ArchiveWith(testkit::BuildSpriteEntry({c.record}), compressed), T("ACTOR"),
                         0, *messages);
        // Assertions rather than expectations: the row loop dereferences the pixels and relies on
        // the size being right.
        ASSERT_TRUE(sprite.pixels);
        ASSERT_EQ(sprite.pixels->Width(), c.record.width);
        ASSERT_EQ(sprite.pixels->Height(), int(c.rows.size()));
        for (int y = 0; y < int(c.rows.size()); ++y)
            EXPECT_EQ(Row(*sprite.pixels, y), c.rows[size_t(y)]) << "row " << y;
    }
    EXPECT_TRUE(messages->shown.empty());
}

std::vector<uint32_t> Same(size_t n, uint32_t v) {
    return std::vector<uint32_t>(n, v);
}

// Bit 7 of a data byte is the leftmost pixel. In FlagsSelectPlanesAndRecordsXor, plane 0 is
// 11110000 and plane 1 is 11001100: pixels 0-1 have both bits (blue and green, so cyan), 2-3 only
// blue, 4-5 only green, 6-7 neither. In FirstRecordIsMaskAndPlane, 0x0F makes the right four
// pixels both transparent and red, and flag 8 adds colour bit 0 to the whole row, hence 0x00FF5555
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePixelTest,
    ::testing::Values(
        // The first record is the mask only (flags 0); flag 8 is colour bit 0.
        PixelCase{"DarkGreyExample",
                  {8, 1, 0, 0, {{0x00, {0x00}}, {0x08, {0x80}}}},
                  {{kDarkGrey, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}}},
        // Flags 0x0F with 0xFF data: every plane set and every mask bit set.
        PixelCase{"AllTransparentWhite",
                  {8, 2, 0, 0, {{0x0F, {0xFF, 0xFF}}}},
                  {Same(8, 0x00FFFFFF), Same(8, 0x00FFFFFF)}},
        // Flag 1 is plane 0 = colour bit 3 (blue), flag 2 bit 2 (green); records XOR:
        // plane 0 = F0, plane 1 = F0 ^ 3C = CC.
        PixelCase{"FlagsSelectPlanesAndRecordsXor",
                  {8, 1, 0, 0, {{0x00, {0x00}}, {0x03, {0xF0}}, {0x02, {0x3C}}}},
                  {{kCyan, kCyan, kBlue, kBlue, kGreen, kGreen, kBlack, kBlack}}},
        PixelCase{"SamePlaneTwiceCancels",
                  {8, 1, 0, 0, {{0x00, {0x00}}, {0x01, {0xA5}}, {0x01, {0xA5}}}},
                  {Same(8, kBlack)}},
        // The first record also lands in the planes it selects: flag 4 is red.
        PixelCase{"FirstRecordIsMaskAndPlane",
                  {8, 1, 0, 0, {{0x04, {0x0F}}, {0x08, {0xFF}}}},
                  {{kDarkGrey, kDarkGrey, kDarkGrey, kDarkGrey, 0x00FF5555, 0x00FF5555, 0x00FF5555,
                    0x00FF5555}}},
        // 12 pixels need 2 bytes a row; bits 3..0 of the second byte are not pixels.
        PixelCase{
            "Width12",
            {12, 2, 0, 0, {{0x00, {0x00, 0x00, 0x00, 0x00}}, {0x0F, {0xFF, 0xF0, 0x00, 0x0F}}}},
            {Same(12, kWhite), Same(12, kBlack)}},
        PixelCase{"HighFlagBitsSelectNoPlane",
                  {8, 1, 0, 0, {{0x00, {0x00}}, {0xF0, {0xFF}}, {0x04, {0x80}}}},
                  {{kRed, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SpriteTest, ImageHandleIsTheNegatedOffset) {
    SpriteRecord record{8, 1, -3, 5, {{0x00, {0x00}}}};
    Bytes entry = testkit::BuildSpriteEntry({record});
    EXPECT_EQ(entry[7], 0xFD);  // offset x stored as 0xFFFD
    EXPECT_EQ(entry[8], 0xFF);
    // The handle is the stored offset with its sign turned: -3 becomes 3 and 5 becomes -5.
    ImagePtr image = LoadSprite(ArchiveWith(entry), T("ACTOR"), 0, 0, *messages);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->HandleX(), 3);
    EXPECT_EQ(image->HandleY(), -5);
    EXPECT_EQ(image->Flags(), 0u);
    EXPECT_EQ(image->FrameCount(), 1);
    EXPECT_EQ(image->CellWidth(), 8);
    EXPECT_EQ(image->CellHeight(), 1);
    EXPECT_EQ(image->Pixels()->ReadPixel(0, 0), kBlack);
    // The same entry loaded with another flags argument shows that Flags() follows the caller and
    // not the entry.
    EXPECT_EQ(LoadSprite(ArchiveWith(entry), T("ACTOR"), 0, IMAGE_FILTERED, *messages)->Flags(),
              uint32_t(IMAGE_FILTERED));
}

TEST_F(SpriteTest, LeadingFlagOtherThan255WarnsAndDecodesAllTheSame) {
    // The last argument replaces the entry's leading byte with 0; the record behind it stays
    // valid, so pixel 0 must still come out dark grey after the single warning.
    Bytes entry = testkit::BuildSpriteEntry({{8, 1, 0, 0, {{0x00, {0x00}}, {0x08, {0x80}}}}}, 0);
    DecodedSprite sprite = Decode(entry);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, kWrongFlag);
    ASSERT_TRUE(sprite.pixels);
    EXPECT_EQ(sprite.pixels->ReadPixel(0, 0), kDarkGrey);
}

struct IndexCase {
    int index;
    int width;  // 0: null
};
void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << "record " << c.index;
}

class SpriteIndexTest : public SpriteTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(SpriteIndexTest, PicksTheRecordOrNull) {
    // Two records told apart by their width and offset.
    Bytes entry = testkit::BuildSpriteEntry(
        {{8, 1, 1, 2, {{0x00, {0x00}}}}, {16, 2, 3, 4, {{0x00, Bytes(4, 0)}}}});
    DecodedSprite sprite = Decode(entry, GetParam().index);
    ImagePtr image =
        LoadSprite(ArchiveWith(entry), T("ACTOR"), GetParam().index, IMAGE_FILTERED, *messages);
    // The null cases return here because the checks below dereference both results.
    if (GetParam().width == 0) {
        EXPECT_FALSE(sprite.pixels);
        EXPECT_FALSE(image);
        return;
    }
    ASSERT_TRUE(sprite.pixels);
    ASSERT_TRUE(image);
    EXPECT_EQ(sprite.pixels->Width(), GetParam().width);
    EXPECT_EQ(sprite.offsetX, GetParam().width == 8 ? 1 : 3);
    EXPECT_EQ(image->HandleY(), GetParam().width == 8 ? -2 : -4);
}

// Indices past the last record give null, while negative ones fall back to record 0. The lowest
// int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Indices, SpriteIndexTest,
                         ::testing::Values(IndexCase{0, 8}, IndexCase{1, 16}, IndexCase{2, 0},
                                           IndexCase{1000, 0}, IndexCase{-1, 8},
                                           IndexCase{-2147483647 - 1, 8}));

TEST_F(SpriteTest, RecordCutShortDecodesMissingBytesAsZero) {
    // Height 2: the entry ends after the first data byte of the second plane record.
    Bytes entry =
        testkit::BuildSpriteEntry({{8, 2, 0, 0, {{0x00, {0x00, 0x00}}, {0x0F, {0xFF, 0xFF}}}}});
    // Removes the plane's second data byte and the one byte that follows it in the entry. Row 0
    // keeps its 0xFF and is white; row 1 reads 0 in the planes and is black, still opaque because
    // its mask byte was 0.
    entry.resize(entry.size() - 2);
    DecodedSprite sprite = Decode(entry);
    ASSERT_TRUE(sprite.pixels);
    EXPECT_EQ(Row(*sprite.pixels, 0), Same(8, kWhite));
    EXPECT_EQ(Row(*sprite.pixels, 1), Same(8, kBlack));
}

TEST_F(SpriteTest, EmptyRecordsAndMissingEntriesGiveNull) {
    // Zero width and zero height are tried separately, since either alone must give null.
    for (SpriteRecord record :
         {SpriteRecord{0, 4, 0, 0, {{0x00, {}}}}, SpriteRecord{8, 0, 0, 0, {{0x00, {}}}}}) {
        Bytes entry = testkit::BuildSpriteEntry({record});
        EXPECT_FALSE(Decode(entry).pixels);
        EXPECT_FALSE(LoadSprite(ArchiveWith(entry), T("ACTOR"), 0, IMAGE_FILTERED, *messages));
    }
    // The archive does hold an entry of the sprite type, only under another name, so this fails on
    // the name.
    EXPECT_FALSE(DecodeSprite(ArchiveWith(Bytes{0xFF}), T("OTHER"), 0, *messages).pixels);
    EXPECT_FALSE(
        LoadSprite(T("/nonexistent/archive.DAT"), T("ACTOR"), 0, IMAGE_FILTERED, *messages));
    EXPECT_FALSE(Decode(Bytes{0xFF}).pixels);  // flag byte and no record
    // Covers all the calls above: absent or empty sprites are reported by the null result alone,
    // unlike a wrong leading flag.
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(SpriteTest, ColoursComeFromGamePalette) {
    DecodedSprite sprite =
        Decode(testkit::BuildSpriteEntry({{8, 1, 0, 0, {{0x00, {0x00}}, {0x08, {0x80}}}}}));
    ASSERT_TRUE(sprite.pixels);
    // Flag 8 carries colour bit 0 alone, so pixel 0 has colour number 1, which must come out as
    // 0xFF555555.
    EXPECT_EQ(sprite.pixels->ReadPixel(0, 0), kDarkGrey);
}

}  // namespace
}  // namespace kelvarn
