// The texture layouts of the OpenGL canvas, on the CPU: frames framed by their own edge
// texels, the size limit, and the glyph atlas of the built-in font.
#include "platform/gl/texture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvarn {
namespace {

// Every texel of every padded cell is the frame's texel nearest to it, so bilinear
// sampling at the frame's edge mixes the frame with itself only.
TEST(FrameAtlas, RingsEachFrameWithItsOwnEdge) {
    PixelImagePtr pixels = CreatePixelImage(9, 4);  // 3 x 2 cells of 3 x 2, a spare column
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) pixels->WritePixel(x, y, 0xFF000000u | (y << 8) | x);
    Image image(pixels, 3, 2, 1, 5, 0);
    FrameAtlas atlas = BuildFrameAtlas(image, 64);
    ASSERT_TRUE(atlas.pixels);
    for (int i = 0; i < 5; ++i) {
        Image::Frame frame = image.FrameAt(i);
        for (int y = -1; y <= 2; ++y)
            for (int x = -1; x <= 3; ++x) {
                uint32_t expected =
                    pixels->ReadPixel(frame.x + std::clamp(x, 0, 2), frame.y + std::clamp(y, 0, 1));
                ASSERT_EQ(atlas.pixels->ReadPixel(atlas.FrameX(i) + x, atlas.FrameY(i) + y),
                          expected)
                    << "frame " << i << " at " << x << "," << y;
            }
    }
}

TEST(FrameAtlas, StaysWithinTheSideLimit) {
    PixelImagePtr pixels = CreatePixelImage(320, 416);
    Image tiles(pixels, 16, 16, 0, 520, 0);
    FrameAtlas fits = BuildFrameAtlas(tiles, 512);
    ASSERT_TRUE(fits.pixels);
    EXPECT_LE(fits.pixels->Width(), 512);
    EXPECT_LE(fits.pixels->Height(), 512);
    EXPECT_LT(fits.FrameY(519) + 16, fits.pixels->Height());
    // 520 padded cells of 18 x 18 need more than 400 x 400 texels.
    EXPECT_FALSE(BuildFrameAtlas(tiles, 400).pixels);
    Image wide(CreatePixelImage(64, 8), 64, 8, 0, 1, 0);
    EXPECT_FALSE(BuildFrameAtlas(wide, 65).pixels);
    EXPECT_TRUE(BuildFrameAtlas(wide, 66).pixels);
}

// An image made around CreateImage's checks may name cells beyond its picture; they
// stay transparent rather than being read from outside it.
TEST(FrameAtlas, FramesOutsideThePictureStayTransparent) {
    PixelImagePtr pixels = CreatePixelImage(4, 4);
    pixels->Fill(0xFF112233);
    Image image(pixels, 4, 4, 0, 3, 0);
    FrameAtlas atlas = BuildFrameAtlas(image, 64);
    ASSERT_TRUE(atlas.pixels);
    EXPECT_EQ(atlas.pixels->ReadPixel(atlas.FrameX(0), atlas.FrameY(0)), 0xFF112233u);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(atlas.pixels->ReadPixel(atlas.FrameX(i) + 1, atlas.FrameY(i) + 1), 0u);
}

TEST(GlyphAtlas, HoldsTheGlyphsOfTheFont) {
    FontPtr font = BuiltinFont();
    GlyphAtlas atlas = BuildGlyphAtlas(*font, 4096);
    ASSERT_TRUE(atlas.pixels);
    EXPECT_EQ(atlas.pixels->ReadPixel(2, 2), 0xFFFFFFFFu);
    for (int code = 0; code < 256; ++code) {
        const GlyphAtlas::Glyph& glyph = atlas.glyphs[code];
        int width = font->CharWidth(static_cast<char16_t>(code));
        ASSERT_EQ(glyph.width, width) << code;
        ASSERT_EQ(glyph.stored, width > 0) << code;
        for (int y = 0; glyph.stored && y < atlas.height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(atlas.pixels->ReadPixel(glyph.x + x, glyph.y + y),
                          font->GlyphPixel(static_cast<char16_t>(code), x, y) ? 0xFFFFFFFFu : 0u)
                    << "code " << code << " at " << x << "," << y;
    }
    // An atlas too small for all glyphs keeps the ones that fit; the rest are drawn
    // pixel by pixel.
    GlyphAtlas small = BuildGlyphAtlas(*font, 32);
    EXPECT_TRUE(small.glyphs[32].stored);
    EXPECT_FALSE(small.glyphs[255].stored);
}

}  // namespace
}  // namespace kelvarn
