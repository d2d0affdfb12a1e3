// The geometry of the software canvases (software_canvas.h has the sampling rule): which
// window pixels a drawn rectangle, image frame or text pixel covers, and which texel a
// covered pixel shows. Shared by the RGBA canvas and the palette-index canvas, so both
// cover exactly the same pixels.
#pragma once

#include <optional>

#include "archive/text.h"
#include "platform/font.h"
#include "platform/image.h"

namespace kelvarn {

// Window pixels [first, end) along one axis.
struct PixelSpan {
    int first = 0, end = 0;
    bool Empty() const { return first >= end; }
};

// The pixels whose centres lie in [from, to), clipped to [0, limit).
PixelSpan CoveredPixels(double from, double to, int limit);

// Texel floor((p + 0.5 - start) / scale) of a cell of size texels, kept inside it.
int NearestTexel(int p, double start, double scale, int size);

// Where one frame of an image lands on a width x height surface at scale sx, sy.
struct FramePlacement {
    int cellX, cellY, cellW, cellH;  // the frame's cell in the image's pixel image
    double x0, y0;                   // the window position of the cell's top left
    double sx, sy;
    PixelSpan xs, ys;  // the covered window pixels, never empty
    // Scale 1 on whole pixels: texel centres are hit exactly, so bilinear sampling
    // is nearest sampling.
    bool exact;
};

// Nothing when the image is absent, has no such frame or no pixel image, the frame
// lies outside its pixel image, a scale is 0 or less, or no pixel is covered.
std::optional<FramePlacement> PlaceFrame(const Image* image, int frame, float x, float y, double sx,
                                         double sy, int width, int height);

// Calls fill(xs, ys) for each run of set glyph pixels of the text in the font at (x, y),
// glyphs scaled by sx, sy, on a width x height surface: text pixel (gx, gy) of a glyph
// whose advance starts at pen (in font pixels) spans [x + (pen + gx) * sx,
// x + (pen + gx + 1) * sx) x [y + gy * sy, y + (gy + 1) * sy). Runs of set pixels share
// their inner edges, so one span per run covers exactly the pixels the single glyph
// pixels would. Nothing for a scale of 0 or less.
template <class Fill>
void ForEachTextRun(const Font& font, const Text& text, float x, float y, double sx, double sy,
                    int width, int height, Fill&& fill) {
    if (!(sx > 0) || !(sy > 0) || text.empty()) return;
    const int rows = font.Height();
    int pen = 0;  // advance so far, in font pixels
    for (char16_t c : text) {
        const int charWidth = font.CharWidth(c);
        for (int gy = 0; gy < rows; ++gy) {
            const PixelSpan ys = CoveredPixels(y + gy * sy, y + (gy + 1) * sy, height);
            if (ys.Empty()) continue;
            for (int gx = 0; gx < charWidth;) {
                if (!font.GlyphPixel(c, gx, gy)) {
                    ++gx;
                    continue;
                }
                int runEnd = gx + 1;
                while (runEnd < charWidth && font.GlyphPixel(c, runEnd, gy)) ++runEnd;
                const PixelSpan xs =
                    CoveredPixels(x + (pen + gx) * sx, x + (pen + runEnd) * sx, width);
                if (!xs.Empty()) fill(xs, ys);
                gx = runEnd;
            }
        }
        pen += charWidth;
    }
}

}  // namespace kelvarn
