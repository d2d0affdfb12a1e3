// The pictures that the OpenGL backend uploads as textures: an image's frames, each
// framed by a copy of its own edge, and a font's glyphs beside a block of white.
#pragma once

#include <array>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// Frames of one image side by side, each in a cell of (CellWidth + 2) x (CellHeight + 2)
// texels whose outer ring repeats the frame's edge texels, so that bilinear sampling
// up to half a texel beyond the frame reads the frame's own edge, never a neighbour.
struct FrameAtlas {
    PixelImagePtr pixels;  // null when the frames do not fit the size limit
    int columns = 0;       // padded cells per row
    int cellWidth = 0;     // of one frame, without its ring
    int cellHeight = 0;

    // Top left texel of frame i's interior (without the ring).
    int FrameX(int i) const { return (i % columns) * (cellWidth + 2) + 1; }
    int FrameY(int i) const { return (i / columns) * (cellHeight + 2) + 1; }
};

// Lays out every frame of the image; pixels stay null when the result would have a side
// above maxSide texels.
FrameAtlas BuildFrameAtlas(const Image& image, int maxSide);

// Glyphs of character codes 0-255, each set glyph pixel opaque white and the rest
// transparent, with a transparent texel between glyphs; a 4 x 4 white block at the top
// left serves filled rectangles.
struct GlyphAtlas {
    struct Glyph {
        int x = 0, y = 0;     // top left texel of the glyph cell
        int width = 0;        // the font's advance width
        bool stored = false;  // false: no pixels in the atlas (drawn pixel by pixel)
    };
    PixelImagePtr pixels;
    int height = 0;  // the font's line height
    std::array<Glyph, 256> glyphs{};
    // Texel coordinates of the white block's centre.
    static constexpr float kWhiteU = 2.0f, kWhiteV = 2.0f;
};

// The atlas of a font. Glyphs that would not fit an atlas of maxSide x maxSide texels
// are left unstored.
GlyphAtlas BuildGlyphAtlas(const Font& font, int maxSide);

}  // namespace kelvarn
