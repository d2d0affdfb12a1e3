// The software canvas: exact pictures of images, rectangles and text under the shared
// sampling rule, the alpha test, filtered sampling, clipping and refused draws.
#include "platform/software_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

// Draws on small SoftwareCanvas objects and compares the pixels with expected pictures. Source
// images use distinct colours or numbered texels, so a wrong pixel can be traced to the texel it
// came from. ClearedCanvas supplies a known background and Rows turns a picture into letters,
// while the longer tests work out the expected value of each pixel themselves. Scale, colour and
// font are canvas state and must be set before the draw that uses them. Draw positions are window
// pixels and are not multiplied by the scale.
constexpr uint32_t kClear = 0xFF102030;  // the clear colour used by every test
constexpr uint32_t kA = 0xFFFF0000, kB = 0xFF00FF00, kC = 0xFF0000FF, kD = 0xFFFFFF00;

// The picture as one string per row: each pixel's letter from the legend, '.' for the
// clear colour, '?' for anything else.
std::vector<std::string> Rows(const SoftwareCanvas& canvas,
                              const std::map<uint32_t, char>& legend = {
                                  {kA, 'A'}, {kB, 'B'}, {kC, 'C'}, {kD, 'D'}}) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint32_t p = canvas.Picture().ReadPixel(x, y);
            auto it = legend.find(p);
            // The clear colour is tested before the legend. A blended or otherwise unexpected
            // colour becomes '?', which matches no expected row.
            row += p == kClear ? '.' : (it == legend.end() ? '?' : it->second);
        }
        rows.push_back(row);
    }
    return rows;
}

SoftwareCanvas ClearedCanvas(int width, int height) {
    SoftwareCanvas canvas(width, height);
    // A new canvas is opaque black, so the colour has to be set before Clear paints it.
    canvas.SetClearColor(0x10, 0x20, 0x30);
    canvas.Clear();
    return canvas;
}

// Frames of 2 x 2 texels side by side: frame 0 is A B / C D, frame 1 all D.
ImagePtr TwoByTwoFrames(uint32_t flags = 0) {
    auto pixels = CreatePixelImage(4, 2);
    pixels->WritePixel(0, 0, kA);
    pixels->WritePixel(1, 0, kB);
    pixels->WritePixel(0, 1, kC);
    pixels->WritePixel(1, 1, kD);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) pixels->WritePixel(x, y, kD);
    // Cells of 2 x 2 counted from cell 0, two frames in all; frame 1 therefore starts at pixel
    // column 2.
    return CreateImage(pixels, 2, 2, 0, 2, flags);
}

// One expected string for each canvas row, so the table entries must match the 10 x 9 canvas of
// the test.
struct ScaleCase {
    const char* name;
    float scale;
    std::vector<std::string> expected;
};

TEST(SoftwareCanvasImages, ScalesTheFrameAroundItsHandle) {
    // Handle (1, 1) drawn at (5, 4): the frame spans [5 - s, 5 + s) x [4 - s, 4 + s).
    const ScaleCase cases[] = {
        {"scale 1",
         1.0f,
         {"..........", "..........", "..........", "....AB....", "....CD....", "..........",
          "..........", "..........", ".........."}},
        {"scale 2",
         2.0f,
         {"..........", "..........", "...AABB...", "...AABB...", "...CCDD...", "...CCDD...",
          "..........", "..........", ".........."}},
        {"scale 3",
         3.0f,
         {"..........", "..AAABBB..", "..AAABBB..", "..AAABBB..", "..CCCDDD..", "..CCCDDD..",
          "..CCCDDD..", "..........", ".........."}},
        {"scale 4",
         4.0f,
         {".AAAABBBB.", ".AAAABBBB.", ".AAAABBBB.", ".AAAABBBB.", ".CCCCDDDD.", ".CCCCDDDD.",
          ".CCCCDDDD.", ".CCCCDDDD.", ".........."}},
        // 1.5: [3.5, 6.5) x [2.5, 5.5); texel floor((p + 0.5 - 3.5) / 1.5) across.
        {"scale 1.5",
         1.5f,
         {"..........", "..........", "...AAB....", "...AAB....", "...CCD....", "..........",
          "..........", "..........", ".........."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = ClearedCanvas(10, 9);
        auto image = TwoByTwoFrames();
        // The handle is counted in texels and grows with the scale: at scale 3 the left edge lies
        // at 5 - 1 * 3 = 2. At scale 1.5 the centres 3.5, 4.5 and 5.5 give 0, 0.67 and 1.33, hence
        // texels A, A, B, and centre 6.5 falls on the excluded right edge.
        image->SetHandle(1, 1);
        canvas.SetScale(c.scale, c.scale);
        canvas.DrawImage(image, 5, 4, 0);
        EXPECT_EQ(Rows(canvas), c.expected);
    }
}

TEST(SoftwareCanvasImages, PixelCentresDecideCoverageAtFractionalPositions) {
    const struct {
        const char* name;
        float x, y;
        std::vector<std::string> expected;
    } cases[] = {
        // [0.5, 2.5): the centres 0.5 and 1.5 are inside.
        {"left edge on a centre", 0.5f, 0.0f, {"AB..", "CD..", "....", "...."}},
        // [0.6, 2.6): the centre 0.5 is outside, 2.5 inside.
        {"just past a centre", 0.6f, 0.0f, {".AB.", ".CD.", "....", "...."}},
        {"just before a centre", 1.49f, 1.51f, {"....", "....", ".AB.", ".CD."}},
    };
    // In the last case x = 1.49 still takes in centre 1.5, so drawing starts in column 1, whereas
    // y = 1.51 has passed it and drawing starts in row 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = ClearedCanvas(4, 4);
        canvas.DrawImage(TwoByTwoFrames(), c.x, c.y, 0);
        EXPECT_EQ(Rows(canvas), c.expected);
    }
}

TEST(SoftwareCanvasImages, ZoomThreeHorizontalScaleOf640Over213) {
    // The viewer at zoom 3: 640 / 213 window pixels per virtual pixel horizontally.
    // Virtual x 112 lies at 336.526; the two texels cover [336.526, 339.531) and
    // [339.531, 342.535), so the centres 337.5-339.5 show A and 340.5-342.5 show B.
    const float sx = static_cast<float>(640.0 / 213.0);
    auto canvas = ClearedCanvas(345, 1);
    auto pixels = CreatePixelImage(2, 1);
    pixels->WritePixel(0, 0, kA);
    pixels->WritePixel(1, 0, kB);
    canvas.SetScale(sx, 1.0f);
    canvas.DrawImage(CreateImage(pixels, 2, 1, 0, 1, 0), 112 * sx, 0, 0);
    // The substring starts at pixel 335. Centre 336.5 lies just left of 336.526, so pixel 336 is
    // still clear.
    EXPECT_EQ(Rows(canvas)[0].substr(335), "..AAABBB..");
}

TEST(SoftwareCanvasImages, TilesAtZoomThreeMeetWithoutGapsOrOverlaps) {
    // 14 tiles of 16 texels side by side at 640 / 213: every window pixel of the row
    // belongs to exactly one tile, and texel columns run 0-15 in each.
    const double sx = 640.0 / 213.0;
    // 13 tiles end near 625 and 14 near 673, so the fourteenth is needed to fill all 640 pixels
    // and is clipped at the right.
    auto canvas = ClearedCanvas(640, 1);
    auto pixels = CreatePixelImage(16, 1);
    // The blue channel carries the texel column, which the loop below reads back.
    for (int x = 0; x < 16; ++x) pixels->WritePixel(x, 0, 0xFF000000u | uint32_t(x));
    auto tile = CreateImage(pixels, 16, 1, 0, 1, 0);
    canvas.SetScale(static_cast<float>(sx), 1.0f);
    // Each position is computed from the column number in double precision, so rounding errors do
    // not add up from tile to tile.
    for (int column = 0; column < 14; ++column)
        canvas.DrawImage(tile, static_cast<float>(column * 16 * sx), 0, 0);
    // Starting from 15 lets pixel 0 show texel 0 as the next step of the cycle.
    uint32_t previous = 15;
    for (int x = 0; x < 640; ++x) {
        const uint32_t texel = canvas.Picture().ReadPixel(x, 0) & 0xFFFFFF;
        // A gap would leave the clear colour, whose low 24 bits 0x102030 are far above 15.
        ASSERT_LT(texel, 16u) << "pixel " << x;
        // Texels may repeat or advance by one, wrapping from 15 to 0. A skipped column or a step
        // backwards at a tile border fails.
        ASSERT_TRUE(texel == previous || texel == (previous + 1) % 16) << "pixel " << x;
        previous = texel;
    }
}

TEST(SoftwareCanvasImages, MatchesTheSamplingRuleReadPixelByPixel) {
    // The rule evaluated directly for every window pixel, against the canvas, over
    // positions, handles and scales that put edges near pixel centres.
    auto pixels = CreatePixelImage(15, 4);
    // y * 16 + x is unique for each texel because a row has only 15 of them, so a wrong row or
    // column cannot go unnoticed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 15; ++x) pixels->WritePixel(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    // Three frames of 5 x 4 side by side. The test draws frame 1, which has a neighbour on both
    // sides that could show through by mistake.
    auto image = CreateImage(pixels, 5, 4, 0, 3, 0);
    image->SetHandle(2, 3);
    const float scales[] = {1.0f, 2.0f, 3.0f, 0.5f, 1.25f, 2.5f, static_cast<float>(640.0 / 213)};
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.75f, -0.5f, 0.499f};
    for (float sx : scales)
        for (float sy : {1.0f, 3.0f, 1.75f})
            for (float ox : offsets) {
                auto canvas = ClearedCanvas(40, 24);
                canvas.SetScale(sx, sy);
                // The offset is added to x and taken from y, so the two axes meet different
                // fractions in the same draw.
                const float x = 11 + ox, y = 12 - ox;
                canvas.DrawImage(image, x, y, 1);
                // Top left corner after subtracting the scaled handle (2, 3). At scale 2 and
                // offset 0.25, x0 is 11.25 - 4 = 7.25.
                const double x0 = double(x) - 2 * double(sx), y0 = double(y) - 3 * double(sy);
                for (int py = 0; py < 24; ++py)
                    for (int px = 0; px < 40; ++px) {
                        const double cx = px + 0.5, cy = py + 0.5;
                        uint32_t expected = kClear;
                        // The left and top edges belong to the frame, the right and bottom ones do
                        // not.
                        if (cx >= x0 && cx < x0 + 5 * double(sx) && cy >= y0 &&
                            cy < y0 + 4 * double(sy)) {
                            const int tx = static_cast<int>(std::floor((cx - x0) / sx));
                            const int ty = static_cast<int>(std::floor((cy - y0) / sy));
                            // Column 5 is where frame 1 begins. With x0 = 7.25 and scale 2, pixel
                            // 9 gives (9.5 - 7.25) / 2 = 1.125, so texel 1 is read from column 6.
                            expected = pixels->ReadPixel(5 + tx, ty);
                        }
                        ASSERT_EQ(canvas.Picture().ReadPixel(px, py), expected)
                            << "scale " << sx << "," << sy << " offset " << ox << " pixel " << px
                            << "," << py;
                    }
            }
}

TEST(SoftwareCanvasImages, ClipsAtTheCanvasEdgesKeepingTexelPositions) {
    // 4 texels at scale 2 from x = -3: pixel 0 (centre 0.5) lies in texel 1.
    auto pixels = CreatePixelImage(4, 1);
    const uint32_t colours[] = {kA, kB, kC, kD};
    for (int x = 0; x < 4; ++x) pixels->WritePixel(x, 0, colours[x]);
    auto canvas = ClearedCanvas(4, 2);
    canvas.SetScale(2, 2);
    // The centres give (0.5 + 3) / 2 = 1.75, then 2.25, 2.75 and 3.25, so B, C, C, D. Clipping
    // must not restart the texels at the canvas edge. The frame's second row would be row 2, below
    // the canvas.
    canvas.DrawImage(CreateImage(pixels, 4, 1, 0, 1, 0), -3, 1, 0);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"....", "BCCD"}));
}

TEST(SoftwareCanvasImages, AlphaTestDrawsFromHalfOpacityAndWritesOpaque) {
    auto pixels = CreatePixelImage(4, 1);
    pixels->WritePixel(0, 0, 0x00FF0000);  // transparent
    pixels->WritePixel(1, 0, 0x7F00FF00);  // alpha 127: below one half
    pixels->WritePixel(2, 0, 0x800000FF);  // alpha 128: drawn
    pixels->WritePixel(3, 0, 0xFFFFFF00);
    auto canvas = ClearedCanvas(4, 1);
    canvas.DrawImage(CreateImage(pixels, 4, 1, 0, 1, 0), 0, 0, 0);
    EXPECT_EQ(canvas.Picture().ReadPixel(0, 0), kClear);
    EXPECT_EQ(canvas.Picture().ReadPixel(1, 0), kClear);
    // The pixel is stored with alpha 255 and its colour unmixed with the background: the test
    // selects pixels, it does not blend them.
    EXPECT_EQ(canvas.Picture().ReadPixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(canvas.Picture().ReadPixel(3, 0), 0xFFFFFF00u);
}

TEST(SoftwareCanvasImages, AlphaTestAlongLongRows) {
    // 37 texels a row with alphas all around one half, at scale 1 and 2, over a
    // striped background: each pixel shows its texel or the stripe beneath.
    auto pixels = CreatePixelImage(37, 2);
    // Steps of 37 modulo 256 scatter the alphas on both sides of 128 along a row. Green holds the
    // column and blue the row.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 37; ++x)
            pixels->WritePixel(x, y,
                               uint32_t((x * 37 + y * 11) % 256) << 24 | uint32_t(x << 8 | y));
    auto image = CreateImage(pixels, 37, 2, 0, 1, 0);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        SoftwareCanvas canvas(80, 4);
        // The stripes cover all 80 x 4 pixels, so no Clear is needed. They have to be drawn before
        // SetScale, as the scale would widen each rectangle at scale 2.
        for (int x = 0; x < 80; ++x) {
            canvas.SetColor(x, 200, 0);
            canvas.DrawRect(float(x), 0, 1, 4);
        }
        canvas.SetScale(float(scale), float(scale));
        canvas.DrawImage(image, 3, 0, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 80; ++x) {
                uint32_t expected = 0xFF00C800u | uint32_t(x) << 16;
                const int tx = (x - 3) / scale, ty = y / scale;
                // x >= 3 has to be tested on its own: integer division rounds towards zero, so at
                // scale 2 pixel 2 gives (2 - 3) / 2 = 0, which looks like a valid texel.
                if (x >= 3 && tx < 37 && ty < 2 && pixels->ReadPixel(tx, ty) >> 24 >= 128)
                    expected = pixels->ReadPixel(tx, ty) | 0xFF000000u;
                ASSERT_EQ(canvas.Picture().ReadPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(SoftwareCanvasImages, RefusedDrawsLeaveThePictureUnchanged) {
    auto image = TwoByTwoFrames();
    // A frame cell that lies outside its pixel image (the checks of CreateImage bypassed).
    auto outside = std::make_shared<Image>(CreatePixelImage(2, 2), 2, 2, 5, 1, 0);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The value 1e30 is finite but does not fit an int, so a position has to be checked before it
    // is converted. NaN makes every ordered comparison false.
    const struct {
        const char* name;
        ImagePtr image;
        int frame;
        float scale, x;
    } cases[] = {
        {"absent image", nullptr, 0, 1, 1},     {"negative frame", image, -1, 1, 1},
        {"frame past the end", image, 2, 1, 1}, {"cell outside the pixels", outside, 0, 1, 1},
        {"zero scale", image, 0, 0, 1},         {"negative scale", image, 0, -2, 1},
        {"not a number", image, 0, 1, nan},     {"infinite position", image, 0, 1, inf},
        {"far outside", image, 0, 1, 1e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = ClearedCanvas(4, 4);
        canvas.SetScale(c.scale, c.scale);
        canvas.DrawImage(c.image, c.x, 1, c.frame);
        EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"....", "....", "....", "...."}));
    }
}

TEST(SoftwareCanvasImages, HugeScaleFillsTheCanvasFromOneTexel) {
    auto canvas = ClearedCanvas(3, 2);
    canvas.SetScale(1e9f, 1e9f);
    // At this scale the first texel alone spans a thousand million pixels, so all six centres fall
    // into A.
    canvas.DrawImage(TwoByTwoFrames(), 0, 0, 0);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"AAA", "AAA"}));
}

TEST(SoftwareCanvasImages, FramesAreCutRowByRowFromTheirCells) {
    auto canvas = ClearedCanvas(2, 2);
    // Frame 1 continues two columns into the next pixel row. Reading its four texels in one run
    // from the fifth pixel on would begin with C.
    canvas.DrawImage(TwoByTwoFrames(), 0, 0, 1);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"DD", "DD"}));
}

// Filtered images: a row of black and white texels, frame 0 of two, beside an all-red
// frame 1 that must never bleed in.
ImagePtr BlackWhiteBesideRed(uint8_t alphaLeft = 255) {
    auto pixels = CreatePixelImage(4, 1);
    // The left texel is black whatever its alpha, so only the alpha test changes with the
    // argument.
    pixels->WritePixel(0, 0, uint32_t(alphaLeft) << 24);
    pixels->WritePixel(1, 0, 0xFFFFFFFF);
    pixels->WritePixel(2, 0, 0xFFFF0000);
    pixels->WritePixel(3, 0, 0xFFFF0000);
    return CreateImage(pixels, 2, 1, 0, 2, IMAGE_FILTERED);
}

TEST(SoftwareCanvasFiltered, MixesLikeLinearFilteringAndStaysInsideTheFrame) {
    // At scale 4 the sample of pixel p is u = (p + 0.5) / 4 - 0.5, clamped to [0, 1]:
    // weights of the white texel 0, 0, 1/8, 3/8, 5/8, 7/8, 1, 1.
    auto canvas = ClearedCanvas(9, 2);
    canvas.SetScale(4, 2);
    canvas.DrawImage(BlackWhiteBesideRed(), 0, 0, 0);
    // These are the weights times 255, rounded to nearest: 3/8 gives 95.6 and so 96, 5/8 gives
    // 159.4 and so 159. Pixel 7 samples at 1.375, and without the clamp to 1 it would take in red
    // from the next frame. Both rows agree since the image has a single texel row.
    const uint8_t expected[] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t v = expected[x];
            EXPECT_EQ(canvas.Picture().ReadPixel(x, y), 0xFF000000u | v << 16 | v << 8 | v)
                << x << "," << y;
        }
    // Two texels at scale 4 end at 8, so filtering adds no soft edge beyond the frame.
    EXPECT_EQ(canvas.Picture().ReadPixel(8, 0), kClear);
}

TEST(SoftwareCanvasFiltered, AlphaTestAppliesToTheMixedAlpha) {
    // Left texel transparent black: the mixed alpha reaches one half at weight 1/2, so
    // pixels 0-3 (weights up to 3/8) are skipped and 4-7 drawn with the mixed colour.
    auto canvas = ClearedCanvas(8, 1);
    canvas.SetScale(4, 1);
    canvas.DrawImage(BlackWhiteBesideRed(0), 0, 0, 0);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Picture().ReadPixel(x, 0), kClear) << x;
    // Weight 5/8 gives alpha 159 and the same value in each colour channel. The alpha passes the
    // test and is then replaced by 255; the colour is not multiplied by it.
    EXPECT_EQ(canvas.Picture().ReadPixel(4, 0), 0xFF9F9F9Fu);
    EXPECT_EQ(canvas.Picture().ReadPixel(7, 0), 0xFFFFFFFFu);
}

TEST(SoftwareCanvasFiltered, HalfPixelOffsetAtScaleOneMixesNeighbours) {
    auto canvas = ClearedCanvas(3, 1);
    canvas.DrawImage(BlackWhiteBesideRed(), 0.5f, 0, 0);
    EXPECT_EQ(canvas.Picture().ReadPixel(0, 0), 0xFF000000u);
    // Pixel p samples at p - 0.5: pixel 0 is clamped to black, and pixel 1 lies halfway, 127.5
    // rounded to 0x80. Centre 2.5 is the excluded right edge.
    EXPECT_EQ(canvas.Picture().ReadPixel(1, 0), 0xFF808080u);
    EXPECT_EQ(canvas.Picture().ReadPixel(2, 0), kClear);
}

TEST(SoftwareCanvasFiltered, WholePixelsAtScaleOneShowTheTexels) {
    auto canvas = ClearedCanvas(3, 1);
    canvas.DrawImage(BlackWhiteBesideRed(), 1, 0, 0);
    // Here the sample is p - 1, a whole number, so one texel has the full weight and filtering
    // changes nothing.
    EXPECT_EQ(canvas.Picture().ReadPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(canvas.Picture().ReadPixel(2, 0), 0xFFFFFFFFu);
}

TEST(SoftwareCanvasRects, ScaledSizeAtAnUnscaledPosition) {
    auto canvas = ClearedCanvas(7, 5);
    canvas.SetColor(255, 0, 0);
    // The size 2 x 1 becomes 4 x 3 pixels. The position stays as given; multiplied by the scale,
    // the left edge would be at 3 instead of 1.5.
    canvas.SetScale(2, 3);
    // [1.5, 5.5) x [0.4, 3.4): centres 1.5-4.5 across, 0.5-2.5 down.
    canvas.DrawRect(1.5f, 0.4f, 2, 1);
    EXPECT_EQ(Rows(canvas),
              (std::vector<std::string>{".AAAA..", ".AAAA..", ".AAAA..", ".......", "......."}));
}

TEST(SoftwareCanvasRects, EmptyOrNegativeSizesDrawNothing) {
    // Each pair has one usable side, so a bad width or a bad height has to stop the draw by
    // itself.
    const float sizes[][2] = {{0, 2}, {2, 0}, {-1, 2}, {2, -3}};
    for (const auto& size : sizes) {
        auto canvas = ClearedCanvas(3, 3);
        canvas.DrawRect(0, 0, size[0], size[1]);
        EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"...", "...", "..."}));
    }
}

TEST(SoftwareCanvasRects, ClearFillsOpaqueAndTheCanvasStartsOpaqueBlack) {
    SoftwareCanvas canvas(2, 1);
    // Read before any Clear, so this is the colour the canvas is created with.
    EXPECT_EQ(canvas.Picture().ReadPixel(1, 0), 0xFF000000u);
    canvas.SetClearColor(128, 0, 128);
    canvas.Clear();
    EXPECT_EQ(canvas.Picture().ReadPixel(0, 0), 0xFF800080u);
    EXPECT_EQ(canvas.Picture().ReadPixel(1, 0), 0xFF800080u);
}

// A font of two glyphs: 'a' is 2 x 2 with pixels (0,0) and (1,1); 'b' is 3 wide with
// its whole top row set.
class TwoGlyphFont : public Font {
public:
    int Height() const override { return 2; }
    // The width also sets the advance to the next character. Width 0 for other codes means they
    // draw nothing and take no room.
    int CharWidth(char16_t c) const override { return c == 'a' ? 2 : (c == 'b' ? 3 : 0); }
    bool GlyphPixel(char16_t c, int x, int y) const override {
        // There is no range check for 'a': the diagonal goes on beyond its 2 x 2 cell, so a caller
        // has to stay within CharWidth and Height.
        if (c == 'a') return x == y;
        return c == 'b' && y == 0 && x < 3;
    }
};

TEST(SoftwareCanvasText, GlyphPixelsAreScaledBlocksAdvancingByScaledWidths) {
    auto canvas = ClearedCanvas(13, 5);
    canvas.SetFont(std::make_shared<TwoGlyphFont>());
    canvas.SetColor(0, 0, 255);
    canvas.SetScale(2, 2);
    // At scale 2 the glyphs start at 0, 4, 4 and 10: 'a' advances by 4, code 1 by nothing and 'b'
    // by 6. The last 'a' needs columns 10 to 13, and column 13 is cut off by the canvas.
    canvas.DrawText(u"a\u0001ba", 0, 1);  // code 1 has width 0 in this font
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{
                                ".............",
                                "CC..CCCCCCCC.",
                                "CC..CCCCCCCC.",
                                "..CC........C",
                                "..CC........C",
                            }));
}

TEST(SoftwareCanvasText, FractionalScaleTilesGlyphPixelsWithoutSeams) {
    // 'b' at 1.5: one run [0.25, 4.75) covers centres 0.5-4.5; no gaps between pixels.
    auto canvas = ClearedCanvas(6, 2);
    canvas.SetFont(std::make_shared<TwoGlyphFont>());
    canvas.SetColor(0, 0, 255);
    canvas.SetScale(1.5f, 1);
    // The glyph pixels meet at 1.75 and 3.25, so they cover 2, 1 and 2 window pixels. Rounding
    // each width separately could leave a gap or an overlap there.
    canvas.DrawText(u"b", 0.25f, 0);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"CCCCC.", "......"}));
}

TEST(SoftwareCanvasText, BuiltinFontDrawsItsGlyphsInTheDrawingColour) {
    auto canvas = ClearedCanvas(14, 14);
    canvas.SetColor(255, 255, 0);
    canvas.DrawText(u"Hi", 1, 1);
    const FontPtr font = BuiltinFont();
    const int width = font->CharWidth('H');
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            const int gx = x - 1, gy = y - 1;
            // Columns left of 'H' and right of 'i' are also passed to GlyphPixel, so the expected
            // picture relies on the built-in font answering false outside a glyph.
            const bool set = gy >= 0 && gy < font->Height() &&
                             (gx < width ? font->GlyphPixel('H', gx, gy)
                                         : font->GlyphPixel('i', gx - width, gy));
            EXPECT_EQ(canvas.Picture().ReadPixel(x, y), set ? kD : kClear) << x << "," << y;
        }
}

TEST(SoftwareCanvasPresent, CountsFramesAndCallsTheHook) {
    SoftwareCanvas canvas(2, 2);
    int seen = 0;
    canvas.SetPresentHook([&](const PixelImage& picture) {
        // Comparing addresses shows that the hook is given the canvas's own picture and not a
        // copy.
        EXPECT_EQ(&picture, &canvas.Picture());
        ++seen;
    });
    canvas.Present();
    canvas.Present();
    EXPECT_EQ(canvas.PresentedFrames(), 2);
    EXPECT_EQ(seen, 2);
}

TEST(SoftwareCanvasPresent, UnusableSizesGiveAnEmptyCanvasThatDrawsNothing) {
    // The height of 4 is usable, so the width alone must make the canvas empty. The draws that
    // follow have no expectations; they pass by returning without touching pixels that do not
    // exist.
    for (int size : {0, -5, kMaxPixelImageSide + 1}) {
        SoftwareCanvas canvas(size, 4);
        EXPECT_EQ(canvas.Width(), 0);
        canvas.Clear();
        canvas.DrawRect(0, 0, 10, 10);
        canvas.DrawImage(TwoByTwoFrames(), 0, 0, 0);
        canvas.DrawText(u"x", 0, 0);
    }
}

}  // namespace
}  // namespace kelvarn
