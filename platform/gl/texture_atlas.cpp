// Building the frame and glyph atlases that the OpenGL backend uploads.
#include "platform/gl/texture_atlas.h"

#include <algorithm>
#include <cstring>

namespace kelvarn {

FrameAtlas BuildFrameAtlas(const Image& image, int maxSide) {
    FrameAtlas atlas;
    maxSide = std::min(maxSide, kMaxPixelImageSide);
    const PixelImagePtr& source = image.Pixels();
    int count = image.FrameCount();
    int paddedW = image.CellWidth() + 2, paddedH = image.CellHeight() + 2;
    if (!source || count <= 0 || image.CellWidth() <= 0 || image.CellHeight() <= 0 ||
        paddedW > maxSide || paddedH > maxSide)
        return atlas;
    atlas.cellWidth = image.CellWidth();
    atlas.cellHeight = image.CellHeight();
    // Roughly square, so that long frame lists stay within the side limit.
    int columns = 1;
    while (columns < count && static_cast<long long>(columns) * columns < count) ++columns;
    columns = std::min(columns, maxSide / paddedW);
    int rows = (count + columns - 1) / columns;
    atlas.columns = columns;
    if (static_cast<long long>(rows) * paddedH > maxSide) return atlas;
    atlas.pixels = CreatePixelImage(columns * paddedW, rows * paddedH);
    if (!atlas.pixels) return atlas;

    const int cw = atlas.cellWidth, ch = atlas.cellHeight;
    const size_t srcStride = static_cast<size_t>(source->Width()) * 4;
    const size_t dstStride = static_cast<size_t>(atlas.pixels->Width()) * 4;
    for (int i = 0; i < count; ++i) {
        Image::Frame frame = image.FrameAt(i);
        // An image built around the checks of CreateImage may name cells outside its
        // picture; those frames stay transparent.
        if (frame.x < 0 || frame.y < 0 || frame.x + cw > source->Width() ||
            frame.y + ch > source->Height())
            continue;
        int ox = atlas.FrameX(i), oy = atlas.FrameY(i);
        // Rows -1 .. ch of the padded cell take source rows 0, 0 .. ch-1, ch-1; within a
        // row, the texels left and right of the frame repeat its first and last texel.
        for (int row = -1; row <= ch; ++row) {
            int sy = frame.y + std::clamp(row, 0, ch - 1);
            const uint8_t* from = source->Data() + sy * srcStride + frame.x * 4;
            uint8_t* to = atlas.pixels->Data() + (oy + row) * dstStride + ox * 4;
            std::memcpy(to, from, static_cast<size_t>(cw) * 4);
            std::memcpy(to - 4, from, 4);
            std::memcpy(to + cw * 4, from + (cw - 1) * 4, 4);
        }
    }
    return atlas;
}

GlyphAtlas BuildGlyphAtlas(const Font& font, int maxSide) {
    GlyphAtlas atlas;
    atlas.height = font.Height();
    constexpr int kWhite = 4;
    const int width = std::min(maxSide, 1024);
    if (atlas.height <= 0 || width < kWhite) return atlas;

    // First the placement, then the picture of the size it needs.
    int x = kWhite + 1, y = 0, bottom = kWhite;
    for (int code = 0; code < 256; ++code) {
        GlyphAtlas::Glyph& glyph = atlas.glyphs[code];
        glyph.width = std::max(font.CharWidth(static_cast<char16_t>(code)), 0);
        if (glyph.width == 0 || glyph.width > width) continue;
        if (x + glyph.width > width) {
            x = 0;
            y = bottom + 1;
        }
        if (static_cast<long long>(y) + atlas.height > maxSide) continue;
        glyph.x = x;
        glyph.y = y;
        glyph.stored = true;
        x += glyph.width + 1;
        bottom = std::max(bottom, y + atlas.height);
    }
    atlas.pixels = CreatePixelImage(width, std::min(bottom, maxSide));
    if (!atlas.pixels) {
        for (auto& glyph : atlas.glyphs) glyph.stored = false;
        return atlas;
    }
    for (int py = 0; py < kWhite; ++py)
        for (int px = 0; px < kWhite; ++px) atlas.pixels->WritePixel(px, py, 0xFFFFFFFF);
    for (int code = 0; code < 256; ++code) {
        const GlyphAtlas::Glyph& glyph = atlas.glyphs[code];
        if (!glyph.stored) continue;
        for (int gy = 0; gy < atlas.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (font.GlyphPixel(static_cast<char16_t>(code), gx, gy))
                    atlas.pixels->WritePixel(glyph.x + gx, glyph.y + gy, 0xFFFFFFFF);
    }
    return atlas;
}

}  // namespace kelvarn
