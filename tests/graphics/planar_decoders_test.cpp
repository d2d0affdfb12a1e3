// The planar decoders: plane layouts, bit order, masks and options, CGA layouts, sizes.
#include "graphics/planar_decoders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/graphics/open_files.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::StreamOf;

// Colours are 0xAARRGGBB. With alpha in the top byte, an expected transparent pixel is the same
// constant with that byte cleared. Under the default palette blue, green, red and dark grey are
// the numbers 1, 2, 4 and 8, one for each plane, so a pixel set in a single plane names that plane
// by its colour.
constexpr uint32_t kBlack = 0xFF000000, kBlue = 0xFF0000AA, kGreen = 0xFF00AA00, kRed = 0xFFAA0000,
                   kDarkGrey = 0xFF555555, kWhite = 0xFFFFFFFF, kLightCyan = 0xFF55FFFF,
                   kLightMagenta = 0xFFFF55FF;

// Collects a row from left to right so that a test can compare all of it at once, which also
// catches stray pixels beside the expected ones. The image must not be null, so callers assert
// that first.
std::vector<uint32_t> Row(const PixelImage& image, int y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < image.Width(); ++x) row.push_back(image.ReadPixel(x, y));
    return row;
}

class DecoderTest : public ::testing::Test {
protected:
};

// The text in what also becomes the test name suffix, and GoogleTest accepts only letters, digits
// and underscores there. The value in firstPixel is the colour that number 1 has in the palette.
struct PaletteCase {
    const char* what;
    Palette palette;
    uint32_t firstPixel;
};
// GoogleTest finds this overload through the argument's namespace and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << c.what;
}

class DecodePlanesPaletteTest : public DecoderTest,
                                public ::testing::WithParamInterface<PaletteCase> {};

// Only the top bit of the first plane byte is set, so pixel 0 gets number 1 and pixels 1 to 7 get
// number 0. With the planes taken in reverse, pixel 0 would be number 8 instead.
TEST_P(DecodePlanesPaletteTest, FirstPlaneIsBitZeroAndBitSevenIsLeftmost) {
    const Palette current = GetParam().palette;
    PixelImagePtr image = DecodePlanes(StreamOf({0x80, 0x00, 0x00, 0x00}), 0, 1, 1, 0, current);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 8);
    ASSERT_EQ(image->Height(), 1);
    // Number 0 is black in both palettes, so only the first pixel depends on the test case.
    std::vector<uint32_t> expected(8, kBlack);
    expected[0] = GetParam().firstPixel;
    EXPECT_EQ(Row(*image, 0), expected);
}

INSTANTIATE_TEST_SUITE_P(Palettes, DecodePlanesPaletteTest,
                         ::testing::Values(PaletteCase{"Default", DefaultPalette(), kBlue},
                                           PaletteCase{"Game", GamePalette(), kDarkGrey}),
                         [](const auto& info) { return std::string(info.param.what); });

// Opacity of pixels 0..7 ('O' opaque, 't' transparent) for mask byte 0x0F when the
// options read a mask; white planes, so a transparent pixel must be 0x00FFFFFF.
struct OpacityCase {
    // Bit values as the cases below use them: 1 reads a mask, 2 inverts it, 4 makes every pixel
    // opaque.
    uint8_t options;
    // Needs at least eight characters, because the test indexes it with the pixel number 0 to 7.
    const char* opacity;
};
void PrintTo(const OpacityCase& c, std::ostream* os) {
    *os << "options " << int(c.options) << ": " << c.opacity;
}

class OpacityRuleTest : public DecoderTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(OpacityRuleTest, MaskAndOptionsDecideAlphaAndKeepTheColour) {
    const OpacityCase& c = GetParam();
    Bytes data = {0xFF, 0xFF, 0xFF, 0xFF};
    // The mask byte comes before the planes and is in the stream only when the options ask for it.
    // If it were there unread, 0x0F would be taken for the first plane and pixels 0 to 3 would
    // lose their white.
    if (HasOption(c.options, PlanarOption::Masked)) data.insert(data.begin(), 0x0F);
    PixelImagePtr image = DecodePlanes(StreamOf(data), c.options, 1, 1, -1, DefaultPalette());
    ASSERT_TRUE(image);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(image->ReadPixel(x, 0), c.opacity[x] == 'O' ? kWhite : 0x00FFFFFFu)
            << "pixel " << x;
}

// Option 2 alone reads no mask: the absent mask acts as all set, and inverting it makes all eight
// pixels transparent. Option 3 turns 0x0F into 0xF0, so the left half is opaque. From 4 upwards
// the result is opaque with or without a mask.
INSTANTIATE_TEST_SUITE_P(AllOptions, OpacityRuleTest,
                         ::testing::Values(OpacityCase{0, "OOOOOOOO"}, OpacityCase{1, "ttttOOOO"},
                                           OpacityCase{2, "tttttttt"}, OpacityCase{3, "OOOOtttt"},
                                           OpacityCase{4, "OOOOOOOO"}, OpacityCase{5, "OOOOOOOO"},
                                           OpacityCase{6, "OOOOOOOO"}, OpacityCase{7, "OOOOOOOO"}),
                         [](const auto& info) {
                             // Names come from the option number because several cases share the
                             // same opacity string and GoogleTest needs unique names.
                             return "Options" + std::to_string(info.param.options);
                         });

// Where DecodePlanesStrided finds its planes. Every byte of the stream is 0xFF except
// the mask (0x00: all transparent) and the four plane bytes, 0x80 >> k for plane k, so
// pixel k shows colour 1 << k only when every plane was read from the right place.
struct StrideCase {
    const char* what;
    uint8_t options;
    int streamSize;
    // Moves the stream before the call. It decides the result where start is -1 and planeSize is
    // given, as in the CurrentPosition case.
    int positionBefore;
    int start;
    // With -1 the stride comes from the stream size divided by the number of planes, counting the
    // mask: 160 / 5 = 32 when masked, 128 / 4 = 32 when not.
    int planeSize;
    int maskAt;        // -1: no mask
    int firstPlaneAt;  // plane k at firstPlaneAt + k * stride
    int stride;
};
void PrintTo(const StrideCase& c, std::ostream* os) {
    *os << c.what;
}

class StridedTest : public DecoderTest, public ::testing::WithParamInterface<StrideCase> {};

// Builds a stream in which just the bytes that should be read carry meaning, then checks the
// pixels and the final position. The position shows that nothing is read or skipped after the last
// plane's data.
TEST_P(StridedTest, ReadsEachPlaneAtItsStride) {
    const StrideCase& c = GetParam();
    Bytes data(size_t(c.streamSize), 0xFF);
    if (c.maskAt >= 0) data[size_t(c.maskAt)] = 0x00;
    // Each plane lights a different pixel, so swapping two planes changes the row as surely as
    // reading at a wrong offset does.
    for (int k = 0; k < 4; ++k) data[size_t(c.firstPlaneAt + k * c.stride)] = uint8_t(0x80 >> k);
    MemoryStreamPtr stream = StreamOf(data);
    stream->Seek(c.positionBefore);
    PixelImagePtr image =
        DecodePlanesStrided(stream, c.options, 1, 1, c.start, c.planeSize, DefaultPalette());
    ASSERT_TRUE(image);
    std::vector<uint32_t> expected = {kBlue,  kGreen, kRed,   kDarkGrey,
                                      kBlack, kBlack, kBlack, kBlack};
    // The mask byte is 0x00, so alpha goes to 0 for the whole row while the colour bits stay as
    // decoded.
    if (c.maskAt >= 0)
        for (uint32_t& pixel : expected) pixel &= 0x00FFFFFF;
    EXPECT_EQ(Row(*image, 0), expected);
    // One row of one byte is read from the last plane, hence + 1 and not a whole stride.
    // DerivedMasked160 ends at 32 + 96 + 1 = 129, not at 160.
    EXPECT_EQ(stream->Pos(), c.firstPlaneAt + 3 * c.stride + 1);
}

// A mask takes one stride like a plane does. In ExplicitMaskedSkipsGaps it is at 5 and the planes
// at 12, 19, 26 and 33. In CurrentPosition the mask is at 3, where the stream was left, and the
// planes at 7, 11, 15 and 19.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StridedTest,
    ::testing::Values(StrideCase{"DerivedMasked160", 1, 160, 0, -1, -1, 0, 32, 32},
                      StrideCase{"DerivedUnmasked128", 0, 128, 0, -1, -1, -1, 0, 32},
                      StrideCase{"ExplicitStartAndStride", 0, 64, 0, 5, 7, -1, 5, 7},
                      StrideCase{"ExplicitMaskedSkipsGaps", 1, 64, 0, 5, 7, 5, 12, 7},
                      StrideCase{"CurrentPosition", 1, 64, 3, -1, 4, 3, 7, 4}),
    [](const auto& info) { return std::string(info.param.what); });

// Each plane takes 2 x 2 = 4 bytes, so plane 0 is bytes 0 to 3, and row y with byte column b is at
// 2 * y + b. The remaining 12 bytes are planes 1 to 3, all clear.
TEST_F(DecoderTest, PlanesRunRowByRowAndByteByByte) {
    // 2 bytes a row, 2 rows: a single set bit in plane 0 at byte j marks pixel 8j.
    Bytes data(16, 0);
    data[3] = 0x01;  // row 1, second byte, rightmost pixel: (15, 1)
    PixelImagePtr image = DecodePlanes(StreamOf(data), 0, 2, 2, 0, DefaultPalette());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 16);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(image->ReadPixel(x, y), x == 15 && y == 1 ? kBlue : kBlack) << x << "," << y;
}

// The first byte is the mask, 0x00, which InvertMask turns into fully opaque. The second is plane
// 0, 0xFF, giving every pixel bit 0. Planes 1 to 3 lie past the end and add nothing, so the number
// stays 1, blue.
TEST_F(DecoderTest, MissingPlaneBytesOfAMemoryStreamDecodeAsZero) {
    // Only the bit-0 plane is there; the mask read past the end is clear.
    PixelImagePtr image =
        DecodePlanes(StreamOf({0x00, 0xFF}), PlanarOption::Masked | PlanarOption::InvertMask, 1, 1,
                     0, DefaultPalette());
    ASSERT_TRUE(image);
    EXPECT_EQ(Row(*image, 0), std::vector<uint32_t>(8, kBlue));
}

// The data ends with an extra 0xEE that belongs to no group, and endPos is the position just
// before it, so a decoder that reads one byte too many fails the position check.
struct InterleavedCase {
    uint8_t options;
    Bytes data;
    int endPos;
};
void PrintTo(const InterleavedCase& c, std::ostream* os) {
    *os << "options " << int(c.options) << ", " << c.data.size() << " bytes";
}

class InterleavedTest : public DecoderTest,
                        public ::testing::WithParamInterface<InterleavedCase> {};

TEST_P(InterleavedTest, ReadsOneGroupPerByteColumn) {
    // Two groups (widthBytes 2): the first gives pixel 0 colour 1, the second pixel 8
    // colour 2; the masked groups make pixel 15 transparent.
    MemoryStreamPtr stream = StreamOf(GetParam().data);
    PixelImagePtr image =
        DecodeInterleavedPlanes(stream, GetParam().options, 2, 1, 0, DefaultPalette());
    ASSERT_TRUE(image);
    std::vector<uint32_t> expected(16, kBlack);
    expected[0] = kBlue;
    expected[8] = kGreen;
    // Pixel 15 has number 0, black, so with its alpha cleared the whole value is zero.
    if (HasOption(GetParam().options, PlanarOption::Masked)) expected[15] = 0x00000000;
    EXPECT_EQ(Row(*image, 0), expected);
    EXPECT_EQ(stream->Pos(), GetParam().endPos);
}

// A group is four plane bytes, or five with the mask in front, so two groups end at 8 or 10. The
// second mask is 0xFE, whose clear lowest bit is the rightmost pixel of the group, number 15.
INSTANTIATE_TEST_SUITE_P(
    GroupSizes, InterleavedTest,
    ::testing::Values(InterleavedCase{0, {0x80, 0, 0, 0, 0, 0x80, 0, 0, 0xEE}, 8},
                      InterleavedCase{1, {0xFF, 0x80, 0, 0, 0, 0xFE, 0, 0x80, 0, 0, 0xEE}, 10}),
    [](const auto& info) { return "Options" + std::to_string(info.param.options); });

// The process id keeps test processes that run side by side from sharing a file. Nothing is
// created here; the caller writes the file and removes it.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::getpid()) + ".bin"))
        .string();
}

// Must return void because ASSERT_TRUE returns from the function it is in. A failed open therefore
// ends this helper and marks the test as failed, but the caller carries on.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Four 1-byte planes with 192 bytes of 0xFF between them: pixel k gets bit k.
Bytes GappedData() {
    Bytes data;
    for (int k = 0; k < 4; ++k) {
        // A gap goes before each plane except the first, so none follows the last one. The planes
        // are at 0, 193, 386 and 579, 580 bytes in all. A gap byte taken for a plane would set
        // that bit in all eight pixels.
        if (k > 0) data.insert(data.end(), 192, 0xFF);
        data.push_back(uint8_t(0x80 >> k));
    }
    return data;
}

// Pixel k has the number 1 << k. Both the stream test and the file test expect this row from
// GappedData.
const std::vector<uint32_t> kGappedRow = {kBlue,  kGreen, kRed,   kDarkGrey,
                                          kBlack, kBlack, kBlack, kBlack};

// The gaps count from where decoding starts, not from the beginning of the stream: the planes are
// at 1, 194, 387 and 580, and the position ends at 581.
TEST_F(DecoderTest, GappedPlanesSkip192BytesBetweenPlanes) {
    Bytes data = GappedData();
    data.insert(data.begin(), 0x77);  // decoding starts at the current position
    MemoryStreamPtr stream = StreamOf(data);
    stream->Seek(1);
    PixelImagePtr image = DecodeGappedPlanes(stream, 1, 1, DefaultPalette());
    ASSERT_TRUE(image);
    EXPECT_EQ(Row(*image, 0), kGappedRow);
    EXPECT_EQ(stream->Pos(), 1 + 4 + 3 * 192);
}

TEST_F(DecoderTest, SourcePathsAreOpenedAndClosedAgain) {
    const std::string gapped = TempPath("gapped"), cga = TempPath("cga");
    WriteFile(gapped, GappedData());
    // One row of one byte in each bank with the 192-byte gap between them, so the odd row's byte
    // is at 1 + 192 = 193. The 0xFF filler would show as white.
    Bytes cgaData(1 + 192 + 1, 0xFF);
    cgaData[0] = 0x1B;
    cgaData[193] = 0x55;
    WriteFile(cga, cgaData);
    // Counted once both files are written and closed, and compared right after the two decodes, so
    // any difference comes from the decoders. The comparison precedes the null checks and so runs
    // even if a decode failed.
    const long before = OpenFileCount();

    PixelImagePtr planes = DecodeGappedPlanes(TextFromBytes(gapped), 1, 1, DefaultPalette());
    PixelImagePtr interlaced = DecodeCgaInterlaced(TextFromBytes(cga), 1, 2);
    EXPECT_EQ(OpenFileCount(), before);
    ASSERT_TRUE(planes);
    ASSERT_TRUE(interlaced);
    EXPECT_EQ(Row(*planes, 0), kGappedRow);
    EXPECT_EQ(Row(*interlaced, 0),
              (std::vector<uint32_t>{kBlack, kLightCyan, kLightMagenta, kWhite}));
    EXPECT_EQ(Row(*interlaced, 1), std::vector<uint32_t>(4, kLightCyan));
    // A path that cannot be opened gives null, just as a null stream does.
    EXPECT_FALSE(DecodeGappedPlanes(TextFromBytes(gapped + ".missing"), 1, 1, DefaultPalette()));
    std::remove(gapped.c_str());
    std::remove(cga.c_str());
}

// In a masked case the mask byte comes first in data. The row has four entries because one byte
// holds four pixels of two bits.
struct CgaMaskedCase {
    const char* what;
    uint8_t options;
    Bytes data;
    std::vector<uint32_t> row;
};
void PrintTo(const CgaMaskedCase& c, std::ostream* os) {
    *os << c.what;
}

class CgaMaskedTest : public DecoderTest, public ::testing::WithParamInterface<CgaMaskedCase> {};

TEST_P(CgaMaskedTest, TwoBitPixelsLeftmostInTheHighBits) {
    PixelImagePtr image = DecodeCgaMasked(StreamOf(GetParam().data), GetParam().options, 1, 1, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(Row(*image, 0), GetParam().row);
}

// 0x1B is 00 01 10 11, the colours 0 to 3 from left to right. In OpaqueOverridesTheMask the 0x00
// mask has no effect but is still consumed; taken as picture data it would give four black pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, CgaMaskedTest,
    ::testing::Values(
        CgaMaskedCase{"Unmasked", 0, {0x1B}, {kBlack, kLightCyan, kLightMagenta, kWhite}},
        // Mask pairs 01 10 11 00: any non-zero pair counts as set.
        CgaMaskedCase{
            "MaskPairsSetWhenNonZero", 1, {0x6C, 0xFF}, {kWhite, kWhite, kWhite, 0x00FFFFFF}},
        CgaMaskedCase{
            "InvertedMask", 3, {0x6C, 0xFF}, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, kWhite}},
        CgaMaskedCase{"OpaqueOverridesTheMask",
                      5,
                      {0x00, 0x1B},
                      {kBlack, kLightCyan, kLightMagenta, kWhite}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DecoderTest, CgaMaskedTakesItsColoursFromCgaPalette) {
    PixelImagePtr image = DecodeCgaMasked(StreamOf({0x1B}), 0, 1, 1, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(Row(*image, 0), (std::vector<uint32_t>{kBlack, kLightCyan, kLightMagenta, kWhite}));
}

TEST_F(DecoderTest, CgaInterlacedTakesEvenRowsFromTheFirstBank) {
    // 320 x 200: 8000 bytes of colour 1, a 192-byte gap, 8000 bytes of colour 2.
    Bytes data(8000, 0x55);
    data[80] = 0x1B;  // first byte of row 2
    data.insert(data.end(), 192, 0xFF);
    data.insert(data.end(), 8000, 0xAA);
    // One byte beyond the second bank, so the position check below can tell whether reading stops
    // at 16192.
    data.push_back(0xFF);
    MemoryStreamPtr stream = StreamOf(data);
    PixelImagePtr image = DecodeCgaInterlaced(stream, 80, 200);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 320);
    ASSERT_EQ(image->Height(), 200);
    EXPECT_EQ(stream->Pos(), 8000 + 192 + 8000);
    EXPECT_EQ(Row(*image, 0), std::vector<uint32_t>(320, kLightCyan));
    EXPECT_EQ(Row(*image, 1), std::vector<uint32_t>(320, kLightMagenta));
    EXPECT_EQ(Row(*image, 198), std::vector<uint32_t>(320, kLightCyan));
    EXPECT_EQ(Row(*image, 199), std::vector<uint32_t>(320, kLightMagenta));
    std::vector<uint32_t> row2(320, kLightCyan);
    row2[0] = kBlack;
    row2[1] = kLightCyan;
    row2[2] = kLightMagenta;
    row2[3] = kWhite;
    EXPECT_EQ(Row(*image, 2), row2);
}

// The bank size is 2 * 3 / 2 = 3 bytes, one and a half rows. Bytes 0 and 1 fill row 0, and byte 2,
// 0xFF, makes pixels 0 to 3 of row 2 white. No byte reaches pixels 4 to 7, which must still have
// full alpha.
TEST_F(DecoderTest, CgaInterlacedOddHeightLeavesTheUncoveredPartOfTheLastRowOpaqueBlack) {
    // widthBytes 2, height 3: banks of 3 bytes. The first bank's third byte lands in the
    // first half of row 2; the second bank's would be row 3 and is dropped.
    Bytes data = {0x55, 0x55, 0xFF};
    data.insert(data.end(), 192, 0x00);
    data.insert(data.end(), {0xAA, 0xAA, 0xAA});
    PixelImagePtr image = DecodeCgaInterlaced(StreamOf(data), 2, 3);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Height(), 3);
    EXPECT_EQ(Row(*image, 0), std::vector<uint32_t>(8, kLightCyan));
    EXPECT_EQ(Row(*image, 1), std::vector<uint32_t>(8, kLightMagenta));
    EXPECT_EQ(Row(*image, 2), (std::vector<uint32_t>{kWhite, kWhite, kWhite, kWhite, kBlack, kBlack,
                                                     kBlack, kBlack}));
}

TEST_F(DecoderTest, PaletteShorterThanSixteenReadsMissingEntriesAsOpaqueBlack) {
    // Two entries only, so numbers 2 to 15 are missing. The planes 0xE0, 0x20, 0x60, 0x20 set bit
    // 0 in pixels 0 to 2, bit 1 in pixel 2, bit 2 in pixels 1 and 2, and bit 3 in pixel 2: numbers
    // 1, 5, 15, then 0.
    const Palette current = {0xFF112233, 0xFF445566};
    // Pixel 0 colour 1, pixel 1 colour 5 (missing), pixel 2 colour 15 (missing).
    PixelImagePtr image = DecodePlanes(StreamOf({0xE0, 0x20, 0x60, 0x20}), 0, 1, 1, 0, current);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ReadPixel(0, 0), 0xFF445566u);
    EXPECT_EQ(image->ReadPixel(1, 0), kBlack);
    EXPECT_EQ(image->ReadPixel(2, 0), kBlack);
    EXPECT_EQ(image->ReadPixel(3, 0), 0xFF112233u);
    // Transparent, the missing entry is black with alpha 0.
    image = DecodePlanes(StreamOf({0x7F, 0x00, 0x00, 0x80, 0x00}), OptionBits(PlanarOption::Masked),
                         1, 1, 0, current);
    ASSERT_TRUE(image);
    // Mask 0x7F clears pixel 0, and the third plane gives it number 4, which the palette lacks.
    // Pixel 1 is number 0 with its mask bit set, so it keeps the first entry opaque.
    EXPECT_EQ(image->ReadPixel(0, 0), 0x00000000u);
    EXPECT_EQ(image->ReadPixel(1, 0), 0xFF112233u);
}

// Every decoder with a null source or a size it cannot make.
struct SizeCase {
    int widthBytes;
    int height;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.widthBytes << " bytes x " << c.height;
}

class InvalidInputTest : public DecoderTest, public ::testing::WithParamInterface<SizeCase> {};

// The source is a valid stream of 64 bytes, so the size alone must cause each null. One stream
// serves all six calls.
TEST_P(InvalidInputTest, GivesNull) {
    const int w = GetParam().widthBytes, h = GetParam().height;
    StreamPtr data = StreamOf(Bytes(64, 0xFF));
    EXPECT_FALSE(DecodePlanesStrided(data, 1, w, h, 0, -1, DefaultPalette()));
    EXPECT_FALSE(DecodePlanes(data, 0, w, h, 0, DefaultPalette()));
    EXPECT_FALSE(DecodeInterleavedPlanes(data, 1, w, h, 0, DefaultPalette()));
    EXPECT_FALSE(DecodeGappedPlanes(data, w, h, DefaultPalette()));
    EXPECT_FALSE(DecodeCgaMasked(data, 1, w, h, 0));
    EXPECT_FALSE(DecodeCgaInterlaced(data, w, h));
}

// Covers zero, negative and too large for each side. A width of 4097 bytes is too wide even at
// four pixels a byte: 16388 against a limit of 16384. With 0x10000 on both sides the product is 2
// to the 32nd, which does not fit in 32 bits, so a size check must not rely on a 32-bit product.
INSTANTIATE_TEST_SUITE_P(Sizes, InvalidInputTest,
                         ::testing::Values(SizeCase{0, 1}, SizeCase{1, 0}, SizeCase{-1, 4},
                                           SizeCase{4, -1}, SizeCase{4097, 1},
                                           SizeCase{1, kMaxPixelImageSide + 1},
                                           SizeCase{0x10000, 0x10000}));

// The size is a valid 1 x 1, so only the source can be the reason. The two decoders that also
// accept a path take an empty StreamSource as their null.
TEST_F(DecoderTest, NullStreamsGiveNull) {
    EXPECT_FALSE(DecodePlanesStrided(nullptr, 0, 1, 1, 0, -1, DefaultPalette()));
    EXPECT_FALSE(DecodePlanes(nullptr, 0, 1, 1, 0, DefaultPalette()));
    EXPECT_FALSE(DecodeInterleavedPlanes(nullptr, 0, 1, 1, 0, DefaultPalette()));
    EXPECT_FALSE(DecodeGappedPlanes(StreamSource(), 1, 1, DefaultPalette()));
    EXPECT_FALSE(DecodeCgaMasked(nullptr, 0, 1, 1, 0));
    EXPECT_FALSE(DecodeCgaInterlaced(StreamSource(), 1, 1));
}

TEST_F(DecoderTest, WidestPlanarPictureStillDecodes) {
    // 2048 bytes a row make 16384 pixels, the largest side; 2049 would not fit.
    PixelImagePtr image = DecodePlanes(StreamOf(Bytes(4, 0)), 0, 2048, 1, 0, DefaultPalette());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), kMaxPixelImageSide);
    EXPECT_FALSE(DecodePlanes(StreamOf(Bytes(4, 0)), 0, 2049, 1, 0, DefaultPalette()));
}

}  // namespace
}  // namespace kelvarn
