// PNG reading of every colour type into RGBA, the two written forms, and damaged or
// oversized files.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_io.h"

namespace kelvarn {
namespace {

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarn-png-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const auto& file : files_) std::remove(file.c_str());
        rmdir(dir_.c_str());
    }
    std::string Path(const std::string& name) {
        files_.push_back(dir_ + "/" + name);
        return files_.back();
    }

    std::string dir_;
    std::vector<std::string> files_;
};

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The colour type byte of the IHDR chunk (file offset 25).
int ColourType(const std::string& path) {
    return FileBytes(path).at(25);
}
// The bit depth byte of the IHDR chunk (file offset 24).
int BitDepth(const std::string& path) {
    return FileBytes(path).at(24);
}

// A PNG in any form libpng can write, from packed rows as they appear in the file.
struct RawPng {
    int width, height, colorType, bitDepth;
    bool interlaced;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS for palettes
    bool greyKey = false;               // tRNS grey value 0 for grey images
};

bool WriteRawPng(const std::string& path, const RawPng& raw, int zlibLevel = -1) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const auto& row : raw.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        if (zlibLevel >= 0) png_set_compression_level(png, zlibLevel);
        png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType,
                     raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!raw.palette.empty())
            png_set_PLTE(png, info, raw.palette.data(), int(raw.palette.size()));
        if (!raw.paletteAlpha.empty())
            png_set_tRNS(png, info, raw.paletteAlpha.data(), int(raw.paletteAlpha.size()), nullptr);
        png_color_16 key{};
        if (raw.greyKey) png_set_tRNS(png, info, nullptr, 0, &key);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

std::vector<uint32_t> Pixels(const PixelImage& image) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) pixels.push_back(image.ReadPixel(x, y));
    return pixels;
}

TEST_F(PngFiles, ReadsEveryColourTypeAsRgba) {
    const uint32_t W = 0xFFFFFFFF, K = 0xFF000000;
    // 9 x 9 RGBA with a different value per pixel, interlaced: every Adam7 pass is used.
    RawPng interlaced{9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}, {}, {}};
    std::vector<uint32_t> interlacedPixels;
    for (int y = 0; y < 9; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 9; ++x) {
            const uint8_t r = uint8_t(x * 20), g = uint8_t(y * 20), b = uint8_t(x + y),
                          a = uint8_t(255 - x * y);
            row.insert(row.end(), {r, g, b, a});
            interlacedPixels.push_back(uint32_t(a) << 24 | uint32_t(r) << 16 | g << 8 | b);
        }
        interlaced.rows.push_back(row);
    }
    const struct {
        const char* name;
        RawPng raw;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"grey 1-bit over a byte boundary",
         {9, 2, PNG_COLOR_TYPE_GRAY, 1, false, {{0xA5, 0x80}, {0x00, 0x00}}, {}, {}},
         {W, K, W, K, K, W, K, W, W, K, K, K, K, K, K, K, K, K}},
        {"palette 2-bit with transparency",
         {3,
          1,
          PNG_COLOR_TYPE_PALETTE,
          2,
          false,
          {{0x1B}},
          {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}},
          {255, 0}},
         {0xFF0A141E, 0x0028323C, 0xFF46505A}},
        {"grey 16-bit scaled to 8 bits",
         {3, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF}}, {}, {}},
         {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
        {"grey 8-bit with a transparent grey",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0x00, 0x40}}, {}, {}, true},
         {0x00000000, 0xFF404040}},
        {"grey with alpha",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0x20, 0x7F, 0xE0, 0x80}}, {}, {}},
         {0x7F202020, 0x80E0E0E0}},
        {"RGB 8-bit",
         {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 250, 251, 252}}, {}, {}},
         {0xFF010203, 0xFFFAFBFC}},
        {"RGBA 16-bit",
         {1,
          1,
          PNG_COLOR_TYPE_RGB_ALPHA,
          16,
          false,
          {{0x01, 0x01, 0xFE, 0xFE, 0x00, 0x00, 0x7F, 0x7F}},
          {},
          {}},
         {0x7F01FE00}},
        {"RGBA 8-bit interlaced", interlaced, interlacedPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("kind.png");
        ASSERT_TRUE(WriteRawPng(path, c.raw));
        PixelImagePtr image = ReadPng(TextFromBytes(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), c.raw.width);
        EXPECT_EQ(image->Height(), c.raw.height);
        EXPECT_EQ(Pixels(*image), c.expected);
    }
}

// A picture with the given number of distinct RGB colours and varied alpha (alpha 0
// included, with RGB that must survive in the RGBA form).
PixelImagePtr ColourfulPicture(int colours) {
    auto image = CreatePixelImage(37, 29);
    for (int i = 0; i < 37 * 29; ++i) {
        const uint32_t colour = uint32_t(i % colours) * 0x010307u & 0xFFFFFF;
        const uint32_t alpha = uint32_t(i * 7) & 0xFF;
        image->WritePixel(i % 37, i / 37, alpha << 24 | colour);
    }
    return image;
}

TEST_F(PngFiles, RgbaRoundTripKeepsEveryByte) {
    auto image = ColourfulPicture(1000);
    const std::string path = Path("rgba.png");
    ASSERT_TRUE(WritePng(*image, TextFromBytes(path), PngFormat::Rgba));
    EXPECT_EQ(ColourType(path), PNG_COLOR_TYPE_RGB_ALPHA);
    PixelImagePtr back = ReadPng(TextFromBytes(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixels(*back), Pixels(*image));
}

TEST_F(PngFiles, OpaqueFormIsIndexedUpTo256ColoursAndRgbBeyond) {
    // Indices take the fewest bits the palette allows; the odd width (37) leaves a part
    // byte at the end of each packed row.
    const struct {
        int colours;
        int colourType, bitDepth;
    } cases[] = {{1, PNG_COLOR_TYPE_PALETTE, 1},  {2, PNG_COLOR_TYPE_PALETTE, 1},
                 {3, PNG_COLOR_TYPE_PALETTE, 2},  {4, PNG_COLOR_TYPE_PALETTE, 2},
                 {5, PNG_COLOR_TYPE_PALETTE, 4},  {16, PNG_COLOR_TYPE_PALETTE, 4},
                 {17, PNG_COLOR_TYPE_PALETTE, 8}, {256, PNG_COLOR_TYPE_PALETTE, 8},
                 {257, PNG_COLOR_TYPE_RGB, 8},    {1000, PNG_COLOR_TYPE_RGB, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        auto image = ColourfulPicture(c.colours);
        const std::string path = Path("opaque.png");
        ASSERT_TRUE(WritePng(*image, TextFromBytes(path), PngFormat::Opaque));
        EXPECT_EQ(ColourType(path), c.colourType);
        EXPECT_EQ(BitDepth(path), c.bitDepth);
        PixelImagePtr back = ReadPng(TextFromBytes(path));
        ASSERT_NE(back, nullptr);
        std::vector<uint32_t> expected = Pixels(*image);
        for (uint32_t& p : expected) p |= 0xFF000000u;
        EXPECT_EQ(Pixels(*back), expected);
    }
}

// Palette rows are packed with their filter byte in front, in place, where 2 pixels or
// more make a row of fewer than 8 bits a pixel; a row of 1 pixel and 8-bit rows are
// copied. Every width around those edges reads back with its pixels.
TEST_F(PngFiles, PaletteRowsOfEveryNarrowWidthReadBack) {
    for (int colours : {2, 4, 16, 17}) {
        for (int width : {1, 2, 3, 4, 5, 8, 9}) {
            SCOPED_TRACE(std::to_string(colours) + " colours, " + std::to_string(width) +
                         " pixels wide");
            auto image = CreatePixelImage(width, 7);
            for (int i = 0; i < width * 7; ++i)
                image->WritePixel(i % width, i / width,
                                  0xFF000000u | (uint32_t(i * 5 % colours) * 0x0A0B0Cu & 0xFFFFFF));
            const std::vector<uint8_t> png = EncodePng(*image, PngFormat::Opaque);
            ASSERT_GT(png.size(), 33u);
            EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);  // IHDR's colour type
            PixelImagePtr back = ReadPngMemory(png.data(), png.size());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(Pixels(*back), Pixels(*image));
        }
    }
}

// An index picture is written with the colours that occur: entries never drawn (the clear
// colour under opaque tiles) and entries of one colour do not widen its pixels.
TEST_F(PngFiles, IndexPicturesTakeTheFewestBitsOfTheColoursThatOccur) {
    IndexPicture picture;
    picture.width = 9;
    picture.height = 4;
    for (int i = 0; i < 20; ++i) picture.palette.push_back({uint8_t(i * 9), uint8_t(i), 7});
    picture.palette[19] = picture.palette[3];
    picture.present.set();
    // Entries 3, 5, 19 (the colour of 3) and 12 occur: 3 colours, 2 bits a pixel.
    const uint8_t entries[4] = {3, 5, 19, 12};
    std::vector<uint32_t> expected;
    for (int i = 0; i < 36; ++i) {
        const uint8_t e = entries[i * 5 / 3 % 4];
        picture.indices.push_back(e);
        const auto& c = picture.palette[e];
        expected.push_back(0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
    const std::vector<uint8_t> png = EncodeIndexPng(std::move(picture));
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png[24], 2);
    PixelImagePtr back = ReadPngMemory(png.data(), png.size());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixels(*back), expected);
}

TEST_F(PngFiles, DamagedOrUnsuitableFilesReadAsNull) {
    const std::string goodPath = Path("good.png");
    ASSERT_TRUE(WritePng(*ColourfulPicture(300), TextFromBytes(goodPath), PngFormat::Rgba));
    const std::vector<uint8_t> good = FileBytes(goodPath);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> badCrc = good;
    badCrc[29] ^= 0xFF;  // inside the IHDR chunk's CRC
    std::vector<uint8_t> badData = good;
    for (size_t i = 60; i < 90; ++i) badData[i] ^= 0x5A;  // inside the compressed data
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"signature only", cut(8)},
        {"cut inside the header", cut(20)},
        {"cut after the header", cut(33)},
        {"cut inside the image data", cut(good.size() / 2)},
        {"cut before the end chunk", cut(good.size() - 12)},
        {"header CRC wrong", badCrc},
        {"image data scrambled", badData},
        {"not a PNG", std::vector<uint8_t>(200, 0x42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("damaged.png");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadPng(TextFromBytes(path)), nullptr);
        EXPECT_EQ(ReadPngMemory(c.bytes.data(), c.bytes.size()), nullptr);
    }
    PixelImagePtr fromMemory = ReadPngMemory(good.data(), good.size());
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(Pixels(*fromMemory), Pixels(*ColourfulPicture(300)));
    EXPECT_EQ(ReadPng(TextFromBytes(dir_ + "/missing.png")), nullptr);
    EXPECT_EQ(ReadPng(TextFromBytes(dir_)), nullptr);  // a directory
}

TEST_F(PngFiles, PicturesWiderOrHigherThanTheLimitAreRefused) {
    const int side = kMaxPixelImageSide + 1;
    const std::string wide = Path("wide.png"), high = Path("high.png");
    RawPng wideRaw{
        side, 1, PNG_COLOR_TYPE_GRAY, 1, false, {std::vector<uint8_t>((side + 7) / 8, 0)}, {}, {}};
    RawPng highRaw{1,  side,  PNG_COLOR_TYPE_GRAY,
                   1,  false, std::vector<std::vector<uint8_t>>(side, std::vector<uint8_t>{0}),
                   {}, {}};
    ASSERT_TRUE(WriteRawPng(wide, wideRaw));
    ASSERT_TRUE(WriteRawPng(high, highRaw));
    EXPECT_EQ(ReadPng(TextFromBytes(wide)), nullptr);
    EXPECT_EQ(ReadPng(TextFromBytes(high)), nullptr);
}

TEST_F(PngFiles, PicturesOfMoreThanThePixelLimitAreRefused) {
    // 1-bit rows hold 8 pixels a byte, so a file of some kilobytes describes a picture
    // of 4 bytes a pixel in memory; the limit counts those pixels. 8192 x 8192 is exactly
    // kMaxPixelImagePixels.
    static_assert(int64_t(8192) * 8192 == kMaxPixelImagePixels);
    for (int height : {8192, 8193}) {
        RawPng raw{8192,
                   height,
                   PNG_COLOR_TYPE_GRAY,
                   1,
                   false,
                   std::vector<std::vector<uint8_t>>(size_t(height), std::vector<uint8_t>(1024, 0)),
                   {},
                   {}};
        const std::string path = Path("onebit.png");
        ASSERT_TRUE(WriteRawPng(path, raw, 9));
        PixelImagePtr image = ReadPng(TextFromBytes(path));
        if (height == 8192) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->ReadPixel(8191, 8191), 0xFF000000u);
        } else {
            EXPECT_EQ(image, nullptr) << "8192 x 8193 pixels";
        }
    }
}

TEST_F(PngFiles, HighlyCompressedPicturesStillRead) {
    // A file is refused before allocation when it is too short for its rows even at
    // deflate's best ratio; real files compressed as far as zlib goes must pass.
    const int side = 4096;
    RawPng zeros{
        side, side,  PNG_COLOR_TYPE_GRAY,
        8,    false, std::vector<std::vector<uint8_t>>(side, std::vector<uint8_t>(side, 0)),
        {},   {}};
    const std::string path = Path("zeros.png");
    ASSERT_TRUE(WriteRawPng(path, zeros, 9));
    PixelImagePtr image = ReadPng(TextFromBytes(path));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ReadPixel(side - 1, side - 1), 0xFF000000u);

    // The same header with the image data cut to a few bytes claims far more than
    // the file can hold.
    std::vector<uint8_t> bytes = FileBytes(path);
    bytes.resize(100);
    EXPECT_EQ(ReadPngMemory(bytes.data(), bytes.size()), nullptr);
}

TEST_F(PngFiles, WriteFailuresReportFalseAndLeaveNoFile) {
    auto image = ColourfulPicture(4);
    EXPECT_FALSE(WritePng(*image, TextFromBytes(dir_ + "/no/such/dir.png")));
    EXPECT_FALSE(WritePng(*image, TextFromBytes(dir_)));  // a directory
    EXPECT_FALSE(WritePng(PixelImage(0, 0), TextFromBytes(Path("empty.png"))));
    EXPECT_NE(access((dir_ + "/empty.png").c_str(), F_OK), 0);
    if (access("/dev/full", W_OK) == 0) {
        // Every write fails on this device; it must be reported, and the device kept.
        EXPECT_FALSE(WritePng(*image, T("/dev/full"), PngFormat::Opaque));
        EXPECT_EQ(access("/dev/full", F_OK), 0);
    }
}

TEST_F(PngFiles, PathsAreBytes) {
    const std::string path = Path("caf\xE9.png");  // a Latin-1 byte, not UTF-8
    ASSERT_TRUE(WritePng(*ColourfulPicture(3), TextFromBytes(path)));
    EXPECT_NE(ReadPng(TextFromBytes(path)), nullptr);
}

}  // namespace
}  // namespace kelvarn
