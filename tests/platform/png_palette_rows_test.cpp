// Palette PNGs made from rows that come a few at a time: every band split, width and colour
// count reads back as the indices' colours (colours first met in a late row, more than 16
// of them, entries of one colour, entries that never occur), with the fewest bits a pixel
// where the codec writes palettes; rows that do not fit the picture are refused.
#include "platform/png_palette_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/png_io.h"

namespace kelvarn {
namespace {

using Palette = PalettePngRows::Palette;

// A picture of palette entries and the colours they stand for. The first unused entries
// never occur (the clear colour under opaque tiles); the last entry has the colour of the
// first one that occurs.
struct Indices {
    int width, height;
    std::vector<uint8_t> entries;  // row after row
    Palette palette;
};

// colours colours over the picture; with late, the colour of the last one occurs only
// in the first pixel of the last row.
Indices MakeIndices(int width, int height, int colours, bool late, int unused) {
    Indices p{width, height, {}, {}};
    for (int u = 0; u < unused; ++u) p.palette.push_back({255, uint8_t(u), 255});
    for (int c = 0; c < colours; ++c)
        p.palette.push_back({uint8_t(c * 37), uint8_t(c * 11 + 5), uint8_t(255 - c)});
    p.palette.push_back(p.palette[size_t(unused)]);
    const int duplicate = unused + colours;
    const int spread = late ? colours - 1 : colours;
    for (int i = 0; i < width * height; ++i) {
        int entry = unused + (i * 7 + i / width) % spread;
        if (entry == unused && i % 3 == 0) entry = duplicate;
        p.entries.push_back(uint8_t(entry));
    }
    if (late) p.entries[size_t(width) * (height - 1)] = uint8_t(unused + colours - 1);
    return p;
}

std::vector<uint32_t> ExpectedPixels(const Indices& p) {
    std::vector<uint32_t> pixels;
    for (uint8_t e : p.entries) {
        const auto& c = p.palette[e];
        pixels.push_back(0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
    return pixels;
}

std::vector<uint32_t> Pixels(const PixelImage& image) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) pixels.push_back(image.ReadPixel(x, y));
    return pixels;
}

// The picture's rows added in bands of the given heights, cycled.
PngBuffer AddInBands(const Indices& p, const std::vector<int>& bands) {
    PalettePngRows rows(p.width, p.height);
    for (int y = 0, b = 0; y < p.height; b = (b + 1) % int(bands.size())) {
        const int count = std::min(bands[size_t(b)], p.height - y);
        EXPECT_TRUE(rows.AddRows(p.entries.data() + size_t(y) * p.width, size_t(p.width), count,
                                 p.palette));
        y += count;
    }
    return rows.Finish();
}

TEST(PalettePngRows, EveryBandSplitReadsBackAsTheColours) {
    const struct {
        int width, height, colours;
        bool late;
        std::vector<int> bands;
        int bitDepth;  // where the codec writes palettes
        int unused = 1;
    } cases[] = {
        {37, 23, 2, false, {1, 3, 7}, 1},
        {37, 23, 4, false, {5}, 2},
        {37, 23, 3, true, {23}, 2},
        {37, 23, 16, false, {2, 9}, 4},
        {37, 23, 17, true, {4}, 8},
        {37, 23, 17, false, {1}, 8},
        {36, 5, 200, false, {2}, 8},
        {1, 9, 5, false, {1, 2}, 4},
        {1, 9, 2, false, {4}, 1},
        {2, 3, 16, false, {1}, 4},
        {3, 40, 18, true, {16, 3}, 8},
        {9, 2, 4, true, {1}, 2},
        // Entries of 32 and more for 16 colours and fewer.
        {70, 6, 16, true, {2}, 4, 40},
        {70, 6, 12, false, {6}, 4, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.colours) + " colours" + (c.late ? ", one late" : ""));
        const Indices p = MakeIndices(c.width, c.height, c.colours, c.late, c.unused);
        const PngBuffer png = AddInBands(p, c.bands);
        ASSERT_GT(png.size(), 26u);
        const PixelImagePtr back = ReadPngMemory(png.data(), png.size());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Width(), c.width);
        EXPECT_EQ(Pixels(*back), ExpectedPixels(p));
        if (png[25] == 3) {  // IHDR: bit depth, colour type
            EXPECT_EQ(png[24], c.bitDepth);
        }
    }
}

TEST(PalettePngRows, RowsThatDoNotFitThePictureAreRefused) {
    const Indices p = MakeIndices(8, 4, 5, false, 1);
    {
        PalettePngRows rows(8, 4);
        ASSERT_TRUE(rows.AddRows(p.entries.data(), 8, 3, p.palette));
        EXPECT_TRUE(rows.Finish().empty());  // a row missing
    }
    {
        PalettePngRows rows(8, 4);
        EXPECT_FALSE(rows.AddRows(p.entries.data(), 8, 5, p.palette));  // a row too many
        EXPECT_TRUE(rows.Finish().empty());
    }
    {
        // An index beyond the palette, in the second band: nothing more is taken.
        Indices beyond = p;
        beyond.entries[20] = uint8_t(p.palette.size());
        PalettePngRows rows(8, 4);
        ASSERT_TRUE(rows.AddRows(beyond.entries.data(), 8, 2, beyond.palette));
        EXPECT_FALSE(rows.AddRows(beyond.entries.data() + 16, 8, 2, beyond.palette));
        EXPECT_FALSE(rows.AddRows(beyond.entries.data() + 16, 8, 0, beyond.palette));
        EXPECT_TRUE(rows.Finish().empty());
    }
    {
        PalettePngRows rows(0, 4);
        EXPECT_FALSE(rows.AddRows(p.entries.data(), 8, 4, p.palette));
        EXPECT_TRUE(rows.Finish().empty());
    }
    {
        PalettePngRows rows(8, 4);
        ASSERT_TRUE(rows.AddRows(p.entries.data(), 8, 4, p.palette));
        EXPECT_FALSE(rows.Finish().empty());
        EXPECT_TRUE(rows.Finish().empty());  // once only
    }
}

}  // namespace
}  // namespace kelvarn
