// The picture archive reader and decoders, PIC files and run-length coded pictures:
// field offsets and widths, names kept whole, size checks, and closing of files.
#include "graphics/picture_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "graphics/palette.h"
#include "graphics/planar_decoders.h"
#include "tests/graphics/open_files.h"
#include "tests/platform/pixel_checks.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::StreamOf;

// Low byte first, as the readers expect: 0x1000 becomes 00 10.
void Put16(Bytes& b, uint16_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
void PutText(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}

// A header with the nine 32-bit positions 1..9 (stored, in 16-byte units),
// IntensityPlaneStart 0x1000, FontCount 0xF0F0, TileCount 0x0B0B and the two counts.
Bytes Header(uint16_t images, uint16_t sprites) {
    // Comes to 48 bytes: 2 for the leading word, 9 x 4 for the positions and 5 x 2 for the
    // remaining words. Tests that patch or extend a header rely on this layout, with the first
    // position at byte 2 and the tables right behind the counts.
    Bytes b;
    Put16(b, 0xEEEE);
    for (uint32_t v = 1; v <= 9; ++v) Put32(b, v);
    Put16(b, 0x1000);
    Put16(b, 0xF0F0);
    Put16(b, 0x0B0B);
    Put16(b, images);
    Put16(b, sprites);
    return b;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each byte is the
// low 8 bits of one generator value.
Bytes Random(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t(random());
    return b;
}

TEST(PicsStructure, HeaderFieldsAndTheirWidths) {
    MemoryStreamPtr stream = StreamOf(Header(0, 0));
    PicsStructurePtr pics = ReadPicsStructure(stream);
    ASSERT_TRUE(pics);
    // The reader must stop right behind the header, since the entry tables start there.
    EXPECT_EQ(stream->Pos(), 48);
    const int32_t positions[] = {
        pics->FontStart,      pics->TileStart,         pics->ImageStart,
        pics->SpriteStart,    pics->ImageEntriesStart, pics->SpriteEntriesStart,
        pics->BluePlaneStart, pics->GreenPlaneStart,   pics->RedPlaneStart};
    // The array lists the fields in stored order, so two swapped fields show up here: the header
    // stores i + 1 and the reader multiplies by 16.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(positions[i], 16 * (i + 1)) << i;
    // Stored in 16 bits as 0x1000, but the product with 16 no longer fits 16 bits, so the field
    // has to be wider than its stored form.
    EXPECT_EQ(pics->IntensityPlaneStart, 0x10000);
    // The top bit is set on purpose: a count read as a signed 16-bit number would come out
    // negative.
    EXPECT_EQ(pics->FontCount, 0xF0F0);
    EXPECT_EQ(pics->TileCount, 0x0B0B);
    EXPECT_EQ(pics->ImageCount, 0);
    EXPECT_EQ(pics->SpriteCount, 0);
    EXPECT_TRUE(pics->Images.empty());
    EXPECT_TRUE(pics->Sprites.empty());
}

TEST(PicsStructure, PositionsAreShiftedInThirtyTwoBits) {
    Bytes b = Header(0, 0);
    // Overwrites the first position, low byte first. Shifted left by 4 it fills all 32 bits, which
    // the signed field holds as -16; the cast in the check compares the bits.
    b[2] = 0xFF, b[3] = 0xFF, b[4] = 0xFF, b[5] = 0x0F;  // 0x0FFFFFFF
    PicsStructurePtr pics = ReadPicsStructure(StreamOf(b));
    EXPECT_EQ(uint32_t(pics->FontStart), 0xFFFFFFF0u);
}

TEST(PicsStructure, TablesFollowTheHeaderWithNamesKeptWhole) {
    Bytes b = Header(2, 1);
    // An image entry takes 16 bytes: width, height, a 32-bit offset and 8 name bytes. The explicit
    // length keeps the zeros, at which a plain literal would end.
    Put16(b, 3), Put16(b, 16), Put32(b, 0x01020304), PutText(b, std::string("ABC\0\0\0\0\0", 8));
    Put16(b, 4), Put16(b, 2), Put32(b, 0xFFFFFFFF), PutText(b, "EIGHTCHR");
    // A sprite entry takes 32 bytes: width, height, two 32-bit offsets, an 8-byte hit box and 12
    // name bytes. The hit box is stored low byte first, so its final 0x80 becomes the top bit.
    Put16(b, 2), Put16(b, 24), Put32(b, 100), Put32(b, 200);
    b.insert(b.end(), {0x01, 0, 0, 0, 0, 0, 0, 0x80});
    PutText(b, std::string("SPR\0X\0\0\0\0\0\0\0", 12));
    PicsStructurePtr pics = ReadPicsStructure(StreamOf(b));
    ASSERT_TRUE(pics);
    ASSERT_EQ(pics->Images.size(), 2u);
    ASSERT_EQ(pics->Sprites.size(), 1u);

    const TImageEntry& first = *pics->Images[0];
    EXPECT_EQ(first.Width, 3);
    EXPECT_EQ(first.Height, 16);
    EXPECT_EQ(first.Offset, 0x01020304);
    EXPECT_EQ(first.Name, Text(u"ABC\0\0\0\0\0", 8));
    // Offsets are signed: the stored 0xFFFFFFFF reads as -1.
    EXPECT_EQ(pics->Images[1]->Offset, -1);
    EXPECT_EQ(pics->Images[1]->Name, T("EIGHTCHR"));

    const TSpriteEntry& sprite = *pics->Sprites[0];
    EXPECT_EQ(sprite.Width, 2);
    EXPECT_EQ(sprite.Height, 24);
    EXPECT_EQ(sprite.Offset, 100);
    EXPECT_EQ(sprite.MaskOffset, 200);
    EXPECT_LT(sprite.HitBox, 0) << "top bit set";
    EXPECT_EQ(uint64_t(sprite.HitBox), 0x8000000000000001ull);
    // The X behind the first zero shows that the name is not cut there.
    EXPECT_EQ(sprite.Name, Text(u"SPR\0X\0\0\0\0\0\0\0", 12));
}

TEST(PicsStructure, ShortTableReadsAsZeros) {
    // Five entries are announced but only 4 bytes follow. Both tables must still have their
    // announced sizes, with each field past the end of the data reading as zero.
    Bytes b = Header(3, 2);
    Put16(b, 5), Put16(b, 6);  // the first entry is cut after 4 bytes
    PicsStructurePtr pics = ReadPicsStructure(StreamOf(b));
    ASSERT_EQ(pics->Images.size(), 3u);
    ASSERT_EQ(pics->Sprites.size(), 2u);
    EXPECT_EQ(pics->Images[0]->Width, 5);
    EXPECT_EQ(pics->Images[0]->Name, Text(8, u'\0'));
    EXPECT_EQ(pics->Images[2]->Height, 0);
    EXPECT_EQ(pics->Sprites[1]->Name, Text(12, u'\0'));
}

TEST(PicsStructure, NullSources) {
    // A path that cannot be opened, an empty source and a null stream all give null instead of an
    // exception or a crash.
    EXPECT_EQ(ReadPicsStructure(T("/nonexistent/kelvarn/pics")), nullptr);
    EXPECT_EQ(ReadPicsStructure(StreamSource()), nullptr);
    EXPECT_EQ(ReadImageEntry(nullptr), nullptr);
    EXPECT_EQ(ReadSpriteEntry(nullptr), nullptr);
}

// ---- Image decoders ----

struct EntryCase {
    int32_t base;
    int32_t planeSize;
    int32_t offset;
};

TEST(DecodeImageEntry, ReadsEachPlaneAtBasePlusPlaneSizesPlusOffset) {
    const Bytes data = Random(600, 7);
    // Plane k starts at base + offset + k * planeSize. The second case reads at 15, 115, 215 and
    // 315; the last has a negative plane size and steps backwards through 208, 158, 108 and 58.
    // Each plane is 2 x 16 = 32 bytes, so every read stays within the 600 bytes.
    const EntryCase cases[] = {{0, 32, 0}, {10, 100, 5}, {0, 40, 64}, {200, -50, 8}};
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.base << " " << c.planeSize << " " << c.offset);
        auto entry = std::make_shared<TImageEntry>();
        // Width counts bytes of eight pixels, so 2 gives the 16 pixels checked below.
        entry->Width = 2, entry->Height = 16, entry->Offset = c.offset;
        PixelImagePtr got =
            DecodeImageEntry(StreamOf(data), entry, c.base, c.planeSize, DefaultPalette());
        ExpectSamePixels(got, DecodePlanesStrided(StreamOf(data), 0, 2, 16, c.base + c.offset,
                                                  c.planeSize, DefaultPalette()));
        EXPECT_EQ(got->Width(), 16);
        EXPECT_EQ(got->Height(), 16);
    }
    // The plain case is DecodePlanes itself.
    auto entry = std::make_shared<TImageEntry>();
    // A plane size of 32 equals the bytes in one plane, so the four planes follow each other
    // without gaps, which is the layout DecodePlanes reads.
    entry->Width = 2, entry->Height = 16;
    ExpectSamePixels(DecodeImageEntry(StreamOf(data), entry, 0, 32, DefaultPalette()),
                     DecodePlanes(StreamOf(data), 0, 2, 16, 0, DefaultPalette()));
}

TEST(DecodeImageEntry, UsesTheCurrentPaletteAndIsOpaque) {
    auto entry = std::make_shared<TImageEntry>();
    entry->Width = 1, entry->Height = 1;
    // Each plane is one byte and plane k supplies bit k of the colour index. Only the first plane
    // has its top bit set, so the left pixel is entry 1 of the game palette and the next one entry
    // 0.
    MemoryStreamPtr data = StreamOf({0x80, 0, 0, 0});
    const Palette current = GamePalette();
    PixelImagePtr image = DecodeImageEntry(data, entry, 0, 1, current);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ReadPixel(0, 0), 0xFF555555u);
    EXPECT_EQ(image->ReadPixel(1, 0), 0xFF000000u);
}

TEST(DecodeImageEntry, PlanePositionMinusOneIsAPositionNotTheCurrentOne) {
    // base + Offset = -1 must not mean "the current position" as in the decoders; on a
    // memory stream it is held at 0.
    // Planes at -1 (held at 0), 1, 3 and 5 give colour 9; from the current position 4
    // they would give colour 1.
    MemoryStreamPtr data = StreamOf({0x80, 0, 0, 0, 0xFF, 0xFF});
    // Moves away from the start, so that decoding from the current position would give a different
    // colour from decoding at position 0.
    data->Seek(4);
    auto entry = std::make_shared<TImageEntry>();
    entry->Width = 1, entry->Height = 1, entry->Offset = -1;
    // The top bits of bytes 0 and 5 are set and those of bytes 1 and 3 are clear, so bits 0 and 3
    // make 1 + 8 = 9.
    PixelImagePtr image = DecodeImageEntry(data, entry, 0, 2, DefaultPalette());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ReadPixel(0, 0), DefaultPalette()[9]);
}

TEST(DecodeCgaImageEntry, TwoBitPixelsAtBasePlusOffset) {
    auto entry = std::make_shared<TImageEntry>();
    entry->Width = 1, entry->Height = 2, entry->Offset = 2;
    // Base 1 plus offset 2 skips the three filler bytes. 0x1B is 00 01 10 11 in binary, giving
    // colours 0 to 3 from left to right, and 0xC0 gives colour 3 followed by three zeros. One byte
    // holds four pixels, so width 1 makes a picture 4 wide.
    PixelImagePtr image = DecodeCgaImageEntry(StreamOf({9, 9, 9, 0x1B, 0xC0}), entry, 1);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 4);
    ASSERT_EQ(image->Height(), 2);
    const uint32_t want[2][4] = {{0xFF000000, 0xFF55FFFF, 0xFFFF55FF, 0xFFFFFFFF},
                                 {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image->ReadPixel(x, y), want[y][x]);
}

TEST(ImageEntryDecoders, RefuseSizesBeforeReading) {
    struct Case {
        uint16_t width, height;
        bool cga, decodes;
    };
    // The widest accepted picture is 16384 pixels in both formats: 2048 bytes of 8 pixels or 4096
    // bytes of 4. Zero sizes and a height of 16385 are refused too.
    const Case cases[] = {
        {0, 5, false, false},    {5, 0, false, false},         {2048, 1, false, true},
        {2049, 1, false, false}, {1, 16385, false, false},     {4096, 1, true, true},
        {4097, 1, true, false},  {65535, 65535, false, false}, {65535, 65535, true, false},
    };
    for (const Case& c : cases) {
        auto entry = std::make_shared<TImageEntry>();
        entry->Width = c.width, entry->Height = c.height;
        // Three bytes are far too few for the accepted sizes, which must decode all the same: the
        // size decides, not the amount of data.
        MemoryStreamPtr data = StreamOf({1, 2, 3});
        // Starting at 1 reveals a refused call that rewinds the stream as well as one that reads
        // from it.
        data->Seek(1);
        PixelImagePtr image = c.cga ? DecodeCgaImageEntry(data, entry, 0)
                                    : DecodeImageEntry(data, entry, 0, 0, DefaultPalette());
        EXPECT_EQ(image != nullptr, c.decodes) << c.width << "x" << c.height << " cga " << c.cga;
        if (!c.decodes) {
            EXPECT_EQ(data->Pos(), 1) << "nothing read";
        }
    }
    // The size is valid here, so the null results below come from the missing stream or entry
    // alone.
    auto entry = std::make_shared<TImageEntry>();
    entry->Width = 1, entry->Height = 1;
    EXPECT_EQ(DecodeImageEntry(nullptr, entry, 0, 0, DefaultPalette()), nullptr);
    EXPECT_EQ(DecodeImageEntry(StreamOf({1}), nullptr, 0, 0, DefaultPalette()), nullptr);
    EXPECT_EQ(DecodeCgaImageEntry(nullptr, entry, 0), nullptr);
}

// ---- PIC files ----

Bytes PicFile(const std::string& magic, uint16_t width, uint16_t height, const Bytes& planes) {
    // The magic is written as given, without padding, so a four-byte magic makes an 8-byte header
    // while a shorter one moves the size fields forward.
    Bytes b;
    PutText(b, magic);
    Put16(b, width);
    Put16(b, height);
    b.insert(b.end(), planes.begin(), planes.end());
    return b;
}

TEST(PicFile, FortyBytesByTwoHundredRows) {
    const Bytes planes = Random(4 * 40 * 200, 3);
    // The length 4 is needed to keep the zero byte in the string.
    Bytes file = PicFile(std::string("PIC\0", 4), 40, 200, planes);
    // Two bytes behind the last plane show that the reader stops at 8 + 32000 and leaves what
    // follows unread.
    file.insert(file.end(), {0xAA, 0xBB});
    MemoryStreamPtr stream = StreamOf(file);
    PixelImagePtr image = LoadPicFile(stream, DefaultPalette());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 320);
    EXPECT_EQ(image->Height(), 200);
    EXPECT_EQ(stream->Pos(), 8 + 4 * 40 * 200);
    ExpectSamePixels(image, DecodePlanes(StreamOf(planes), 0, 40, 200, 0, DefaultPalette()));
}

TEST(PicFile, MagicMustEndInAZeroByte) {
    const Bytes planes(4, 0xFF);
    EXPECT_EQ(LoadPicFile(StreamOf(PicFile("PIC ", 1, 1, planes)), DefaultPalette()), nullptr);
    EXPECT_EQ(LoadPicFile(StreamOf(PicFile("PIX", 1, 1, planes)), DefaultPalette()), nullptr);
    // Shorter than the magic itself, so the check must also cope with data that ends early.
    EXPECT_EQ(LoadPicFile(StreamOf({'P', 'I'}), DefaultPalette()), nullptr);
    EXPECT_EQ(LoadPicFile(T("/nonexistent/kelvarn/a.pic"), DefaultPalette()), nullptr);
    // The body alone has no magic to check.
    Bytes body = {1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Width 1 and height 1 are followed by four planes of set bits, so the colour index is 15,
    // white in the default palette.
    PixelImagePtr white = ReadPicBody(StreamOf(body), DefaultPalette());
    ASSERT_TRUE(white);
    EXPECT_EQ(white->ReadPixel(0, 0), 0xFFFFFFFFu);
}

TEST(PicFile, SizesTheDecodersRefuseGiveNull) {
    EXPECT_EQ(LoadPicFile(StreamOf(PicFile(std::string("PIC\0", 4), 0, 10, {})), DefaultPalette()),
              nullptr);
    // No plane data is supplied; the size alone must lead to null.
    EXPECT_EQ(
        LoadPicFile(StreamOf(PicFile(std::string("PIC\0", 4), 65535, 65535, {})), DefaultPalette()),
        nullptr);
}

// ---- Run-length coded pictures ----

TEST(GappedPlanesRle, DecodesTheExpandedBytesAsGappedPlanes) {
    // widthBytes 2, height 3: four planes of 6 bytes with 192 bytes between them.
    Bytes plain;
    // The gaps hold 0x11, 0x22 and 0x33 rather than zeros, so a plane read from the wrong place is
    // likely to change the picture. In all this makes 4 x 6 + 3 x 192 = 600 bytes.
    for (int k = 0; k < 4; ++k) {
        if (k > 0) plain.insert(plain.end(), 192, uint8_t(0x11 * k));
        Bytes plane = Random(6, unsigned(k));
        plain.insert(plain.end(), plane.begin(), plane.end());
    }
    MemoryStreamPtr coded = CreateMemoryStream(1024);
    RLEStreamPtr writer = WriteRLEStream(coded);
    writer->WriteBytes(plain.data(), int(plain.size()));
    // The writer is finished before coded is rewound and read, and the test relies on Close
    // leaving coded itself usable.
    writer->Close();
    coded->Seek(0);
    ExpectSamePixels(DecodeGappedPlanesRle(coded, 2, 3, DefaultPalette()),
                     DecodeGappedPlanes(StreamOf(plain), 2, 3, DefaultPalette()));
    EXPECT_EQ(DecodeGappedPlanesRle(T("/nonexistent/kelvarn/a.rle"), 2, 3, DefaultPalette()),
              nullptr);
    EXPECT_EQ(DecodeGappedPlanesRle(StreamOf({0, 0, 0, 0}), 0, 3, DefaultPalette()), nullptr);
}

// ---- Files opened for a path are closed ----

TEST(PictureFiles, ReadersCloseTheFilesTheyOpen) {
    // The process id keeps test processes that run at the same time from sharing the file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-pictures-" + std::to_string(::getpid()) + ".bin"))
                                 .string();
    auto write = [&](const Bytes& b) {
        // The stream is a temporary, destroyed at the end of the statement, so the file is
        // complete and closed before a reader opens it and does not count as open. Each call
        // replaces the old contents.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    const Text p = TextFromBytes(path);
    // Taken before the first read, as the baseline for the single check at the end; a file left
    // open by any of the calls in between raises the later count.
    const long before = OpenFileCount();

    write(Header(1, 1));
    EXPECT_TRUE(ReadPicsStructure(p));
    write(PicFile(std::string("PIC\0", 4), 1, 1, {1, 2, 3, 4}));
    EXPECT_TRUE(LoadPicFile(p, DefaultPalette()));
    write({1, 0, 1, 0, 1, 2, 3, 4});
    EXPECT_TRUE(ReadPicBody(p, DefaultPalette()));
    // The refused magic and, further down, the refused width of 0 take the early exits, which must
    // close the file too.
    write(PicFile("PIC!", 1, 1, {1, 2, 3, 4}));
    EXPECT_FALSE(LoadPicFile(p, DefaultPalette()));
    write({6, 0, 0, 0, 2, 1, 2, 3, 128, 4});
    EXPECT_TRUE(DecodeGappedPlanesRle(p, 1, 1, DefaultPalette()));
    EXPECT_FALSE(DecodeGappedPlanesRle(p, 0, 1, DefaultPalette()));
    EXPECT_EQ(OpenFileCount(), before);
    // Comes after the count, when no reader should hold the file any more; Windows can refuse to
    // remove a file that is still open.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace kelvarn
